// scripts/run-velmora, which `make run` calls, as a user runs it: from a
// build directory of its own (copies of the built programs), with a home of
// its own, the simulator on ports given by the variables, and the terminal
// on the offscreen platform.
#include "EndToEndWait.h"

#include "api/CounterApi.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"

#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A port the kernel chose, held (SO_REUSEADDR, not listening) so that no
// other program takes it before the simulator does.
struct HeldPort {
    HeldPort()
    {
        {
            const ClosedPort probe;
            port = probe.Port();
        }
        held = std::make_unique<ClosedPort>(port);
    }
    int port = 0;
    std::unique_ptr<ClosedPort> held;
};

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class MakeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_home.File("build/bin"));
        for (const char* program : {VELMORA_BIN, VELMORA_SIM_PATH, VELMORA_INI_SET})
            std::filesystem::copy_file(program, Bin(std::filesystem::path(program).filename().string()));
        std::filesystem::create_directories(m_home.File("home"));
    }

    // A test that fails half-way leaves no terminal or simulator behind.
    void TearDown() override
    {
        for (const std::unique_ptr<QProcess>& run : m_runs) {
            if (run->state() != QProcess::NotRunning) {
                ::kill(-static_cast<pid_t>(run->processId()), SIGKILL);
                run->waitForFinished();
            }
        }
    }

    std::string Bin(const std::string& name) const { return m_home.File("build/bin/" + name); }
    std::string Ini() const { return Bin("VelmoraStockAgent.ini"); }
    std::string Home(const std::string& name) const { return m_home.File("home/" + name); }

    // One `make run` with the variables given (name=value; an empty value
    // unsets the variable), in a process group of its own, as a shell's job
    // is. The terminal runs offscreen unless QT_QPA_PLATFORM is unset.
    QProcess& Start(const QStringList& variables)
    {
        QProcess& run = *m_runs.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment env;
        // The sanitizer build's settings (suppressions) reach the programs too.
        for (const char* kept : {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(kept))
                env.insert(kept, qEnvironmentVariable(kept));
        }
        env.insert("HOME", QString::fromStdString(Home("")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const QString& variable : variables) {
            if (variable.section('=', 1).isEmpty())
                env.remove(variable.section('=', 0, 0));
            else
                env.insert(variable.section('=', 0, 0), variable.section('=', 1));
        }
        run.setProcessEnvironment(env);
        run.setChildProcessModifier([] { ::setpgid(0, 0); });
        run.start(QString::fromUtf8(VELMORA_SOURCE_DIR "/scripts/run-velmora"),
                  {QString::fromStdString(m_home.File("build"))});
        EXPECT_TRUE(run.waitForStarted());
        return run;
    }

    // Waits until the run has printed the demo account's line, which comes
    // once the INI is written and the simulator listens; returns all it
    // printed so far.
    static std::string WaitForAccountLine(QProcess& run)
    {
        std::string out;
        WaitUntil([&] {
            out += run.readAllStandardOutput().toStdString();
            return out.find("Demo account: ") != std::string::npos || run.state() == QProcess::NotRunning;
        });
        return out;
    }

    static std::string Finish(QProcess& run, int status)
    {
        EXPECT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), status);
        return run.readAllStandardError().toStdString();
    }

    // Ctrl-C, as the terminal's user presses it: to the whole job.
    static void Interrupt(QProcess& run)
    {
        ::kill(-static_cast<pid_t>(run.processId()), SIGINT);
        EXPECT_TRUE(run.waitForFinished(30000));
    }

    TempDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_runs;
};

TEST_F(MakeRun, PointsAnEarlierIniAtTheSimulatorItStartedAndHandsOverToTheRunningTerminal)
{
    WriteFileBytes(Ini(), "[VelmoraStockAgentApp]\r\nUiTheme=light\r\n[VelmoraStockAgent]\r\n"
                          "ApiBase=https://counter.example\r\nQuotePort=1\r\nRememberUser=bob\r\n"
                          "WatchCodes=sh600036\r\n");
    ASSERT_EQ(::chmod(Ini().c_str(), 0644), 0);
    HeldPort engine;
    HeldPort counter;
    // DISPLAY means nothing to the offscreen platform; a second run reads it
    // from the running terminal to say where its window is.
    QProcess& first = Start({QStringLiteral("VELMORA_ENGINE_PORT=%1").arg(engine.port),
                             QStringLiteral("VELMORA_COUNTER_PORT=%1").arg(counter.port), "VELMORA_DEMO_USER=alice",
                             "DISPLAY=:4242"});
    const std::string printed = WaitForAccountLine(first);
    // An earlier INI readable by others is made private: it may hold a token.
    EXPECT_EQ(ModeOf(Ini()), 0600u);
    const std::string runtime = Home(".local/state/VelmoraStockAgent");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(runtime + "/VelmoraStockAgent.Mutex.socket"); }))
        << first.readAllStandardError().toStdString();
    engine.held.reset();
    counter.held.reset();

    const std::string expected = "[VelmoraStockAgentApp]\r\nUiTheme=light\r\n[VelmoraStockAgent]\r\n"
                                 "ApiBase=http://127.0.0.1:" + std::to_string(counter.port) + "\r\nQuotePort="
                                 + std::to_string(engine.port) + "\r\nRememberUser=alice\r\nWatchCodes=sh600036\r\n";
    EXPECT_EQ(ReadFileBytes(Ini()), expected);
    EXPECT_EQ(ModeOf(runtime), 0700u);

    // The password the simulator made on first use, printed and kept 0600,
    // logs alice in on the counter port asked for.
    const std::string passFile = Home(".local/share/VelmoraStockAgent/demo-password");
    std::string password = ReadFileBytes(passFile);
    ASSERT_FALSE(password.empty());
    password.pop_back();
    EXPECT_EQ(ModeOf(passFile), 0600u);
    EXPECT_NE(printed.find("Demo account: alice  password: " + password + "\n"), std::string::npos) << printed;
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase("http://127.0.0.1:" + std::to_string(counter.port));
    EXPECT_EQ(CounterApi::Login(session, "alice", password).kind, CounterApi::CounterReply::Accepted);

    // A port in use stops the next run at once with the port, its holder
    // and the variable to set.
    struct Busy { const char* name; int port; const char* other; };
    const Busy busy[] = {{"VELMORA_ENGINE_PORT", engine.port, "VELMORA_COUNTER_PORT"},
                         {"VELMORA_COUNTER_PORT", counter.port, "VELMORA_ENGINE_PORT"}};
    for (const Busy& b : busy) {
        HeldPort free;
        QProcess& blocked = Start({QStringLiteral("%1=%2").arg(b.name).arg(b.port),
                        QStringLiteral("%1=%2").arg(b.other).arg(free.port)});
        const std::string err = Finish(blocked, 1);
        EXPECT_NE(err.find("port " + std::to_string(b.port) + " is already in use by velmora-sim (pid "),
                  std::string::npos) << err;
        EXPECT_NE(err.find(std::string("set ") + b.name + " to a free port"), std::string::npos) << err;
    }

    // On free ports a second run finds the terminal running (still at its
    // login, so not raised) and says so, and where it is.
    HeldPort engine2;
    HeldPort counter2;
    QProcess& second = Start({QStringLiteral("VELMORA_ENGINE_PORT=%1").arg(engine2.port),
                   QStringLiteral("VELMORA_COUNTER_PORT=%1").arg(counter2.port)});
    engine2.held.reset();
    counter2.held.reset();
    const std::string err = Finish(second, 0);
    EXPECT_NE(err.find("make run: velmora：已有一个终端在运行\n"), std::string::npos) << err;
    EXPECT_NE(err.find("make run: the running terminal is on display :4242\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
    // That run's simulator is gone with it; the first one's stays.
    EXPECT_EQ(CounterApi::Login(session, "alice", password).kind, CounterApi::CounterReply::Accepted);
    session.SetApiBase("http://127.0.0.1:" + std::to_string(counter2.port));
    EXPECT_EQ(CounterApi::Login(session, "demo", password).kind, CounterApi::CounterReply::Unreachable);

    Interrupt(first);
    session.SetApiBase("http://127.0.0.1:" + std::to_string(counter.port));
    EXPECT_EQ(CounterApi::Login(session, "alice", password).kind, CounterApi::CounterReply::Unreachable);
}

TEST_F(MakeRun, WritesAFreshIniThenKeepsTheAccountChosenInIt)
{
    // No INI yet: one is written, private, with the demo account; the next
    // run keeps the account the user chose since and moves the addresses.
    struct Round { const char* iniBefore; const char* account; };
    const Round rounds[] = {{nullptr, "demo"}, {"[VelmoraStockAgent]\nRememberUser=carol\n", "carol"}};
    const std::string socket = Home(".local/state/VelmoraStockAgent/VelmoraStockAgent.Mutex.socket");
    for (const Round& round : rounds) {
        if (round.iniBefore)
            WriteFileBytes(Ini(), round.iniBefore);
        // The interrupted terminal of the last round left its socket behind;
        // a new one shows that this round's terminal is up.
        std::filesystem::remove(socket);
        HeldPort engine;
        HeldPort counter;
        QProcess& run = Start({QStringLiteral("VELMORA_ENGINE_PORT=%1").arg(engine.port),
                    QStringLiteral("VELMORA_COUNTER_PORT=%1").arg(counter.port)});
        const std::string printed = WaitForAccountLine(run);
        ASSERT_NE(printed.find("Demo account: "), std::string::npos) << run.readAllStandardError().toStdString();
        // Ctrl-C only reaches a terminal that has started.
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket); }));
        const std::string ini = ReadFileBytes(Ini());
        EXPECT_NE(ini.find(std::string("RememberUser=") + round.account), std::string::npos) << ini;
        EXPECT_NE(ini.find("ApiBase=http://127.0.0.1:" + std::to_string(counter.port)), std::string::npos) << ini;
        EXPECT_NE(ini.find("QuotePort=" + std::to_string(engine.port)), std::string::npos) << ini;
        EXPECT_EQ(ModeOf(Ini()), 0600u);
        Interrupt(run);
    }
}

// Held while a test picks a display number and runs on it: the same test of
// another build tree on this machine would otherwise pick the same free
// number at the same moment.
class DisplayPickLock {
public:
    DisplayPickLock()
        : m_fd(::open("/tmp/velmora-make-run-display.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~DisplayPickLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DisplayPickLock(const DisplayPickLock&) = delete;
    DisplayPickLock& operator=(const DisplayPickLock&) = delete;

private:
    int m_fd;
};

// A display number no X server of this machine uses now, well above those
// the test harness's servers take.
int FreeDisplay()
{
    int n = 600;
    while (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")
           || std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        ++n;
    return n;
}

TEST_F(MakeRun, WithoutADisplayTheTerminalRunsOnTheVirtualDisplayAsked)
{
    const DisplayPickLock pickLock;
    const std::string socket = Home(".local/state/VelmoraStockAgent/VelmoraStockAgent.Mutex.socket");
    int display = 0;
    int vncPort = 0;
    QProcess* started = nullptr;
    // An X server outside this test may take the number between the look
    // and the run's own; the run then says so and ends, and the next free
    // number is tried.
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        display = FreeDisplay();
        HeldPort engine;
        HeldPort counter;
        {
            const ClosedPort probe;
            vncPort = probe.Port();
        }
        QProcess& run = Start({QStringLiteral("VELMORA_ENGINE_PORT=%1").arg(engine.port),
                               QStringLiteral("VELMORA_COUNTER_PORT=%1").arg(counter.port),
                               QStringLiteral("VELMORA_DISPLAY=:%1").arg(display),
                               QStringLiteral("VELMORA_VNC_PORT=%1").arg(vncPort), "QT_QPA_PLATFORM="});
        WaitForAccountLine(run);
        engine.held.reset();
        counter.held.reset();
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket) || run.state() == QProcess::NotRunning; }));
        if (run.state() != QProcess::NotRunning) {
            started = &run;
            break;
        }
        const std::string err = run.readAllStandardError().toStdString();
        ASSERT_NE(err.find("display :" + std::to_string(display) + " is already in use"), std::string::npos) << err;
    }
    ASSERT_TRUE(started);
    QProcess& first = *started;
    std::string out;
    ASSERT_TRUE(WaitUntil([&] {
        out += first.readAllStandardOutput().toStdString();
        return out.find("password: ", out.find("127.0.0.1:" + std::to_string(vncPort))) != std::string::npos;
    })) << out;
    EXPECT_NE(out.find("the virtual display :" + std::to_string(display)), std::string::npos) << out;

    // The display asked for is taken now: the next run with it stops at once.
    QProcess& taken = Start({QStringLiteral("VELMORA_DISPLAY=:%1").arg(display), "QT_QPA_PLATFORM=",
                             QStringLiteral("VELMORA_ENGINE_PORT=%1").arg(HeldPort().port),
                             QStringLiteral("VELMORA_COUNTER_PORT=%1").arg(HeldPort().port)});
    std::string err = Finish(taken, 1);
    EXPECT_NE(err.find("display :" + std::to_string(display) + " is already in use; set VELMORA_DISPLAY"),
              std::string::npos) << err;

    // A run with a display of its own finds the terminal and says where it is.
    QProcess& second = Start({QStringLiteral("VELMORA_ENGINE_PORT=%1").arg(HeldPort().port),
                              QStringLiteral("VELMORA_COUNTER_PORT=%1").arg(HeldPort().port)});
    err = Finish(second, 0);
    EXPECT_NE(err.find("make run: the running terminal is on display :" + std::to_string(display)
                       + ", shared over VNC on 127.0.0.1:" + std::to_string(vncPort) + "\n"),
              std::string::npos) << err;
    EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;

    Interrupt(first);
    // Ctrl-C took the virtual display down with the terminal.
    EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display)); }));
}

} // namespace
