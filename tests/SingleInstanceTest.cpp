#include "ui/platform/SingleInstance.h"

#include "TerminalProcess.h"
#include "support/TempDir.h"

#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name must be the one the terminal itself uses, or the child would look for a different lock
// and start as if it were alone.
const QString kMutexName = QStringLiteral("VelmoraStockAgent.Mutex");
const QString kMainTitle = QString::fromUtf8("Velmora股票交易终端");

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // qWait runs the event loop, which lets the listening object in this process answer the
        // child and lets QProcess notice its exit; a plain sleep would stall both.
        QTest::qWait(10);
    }
    return true;
}

// The real terminal, copied into its own directory so its INI file lands
// there, with the lock and socket in runtimeDir; with none, under stateHome
// (XDG_STATE_HOME).
class Terminal {
public:
    Terminal(const TempDir& home, const std::string& runtimeDir, const QStringList& args,
             const std::string& stateHome = {})
    {
        const std::string bin = home.File("velmora");
        if (!std::filesystem::exists(bin))
            std::filesystem::copy_file(VELMORA_BIN, bin);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (runtimeDir.empty())
            env.remove("XDG_RUNTIME_DIR");
        else
            env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeDir));
        if (!stateHome.empty())
            env.insert("XDG_STATE_HOME", QString::fromStdString(stateHome));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.File("config")));
        env.insert("XDG_DATA_HOME", QString::fromStdString(home.File("data")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(env);
        m_process.setProgram(QString::fromStdString(bin));
        m_process.setArguments(args);
        m_process.start();
    }
    ~Terminal()
    {
        KillTerminal(m_process);
    }
    bool Finished() { return m_process.state() == QProcess::NotRunning; }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
};

const QString kHandedOver = QString::fromUtf8("velmora：已有一个终端在运行，已将其窗口调到前台");
const QString kAlreadyRunning = QString::fromUtf8("velmora：已有一个终端在运行");

// The second start ends with status 0; returns the line of its standard
// error that says whether the running window came to the front (empty when
// it said neither).
QString HandOverLine(Terminal& second)
{
    if (!WaitFor([&] { return second.Finished(); })) {
        ADD_FAILURE() << "the second start kept running";
        return {};
    }
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), 0);
    const QStringList lines = QString::fromUtf8(second.Process().readAllStandardError()).split(QLatin1Char('\n'));
    EXPECT_FALSE(lines.contains(kHandedOver) && lines.contains(kAlreadyRunning));
    return lines.contains(kHandedOver) ? kHandedOver : lines.contains(kAlreadyRunning) ? kAlreadyRunning : QString();
}

void ExpectHandOver(Terminal& second, const QString& line)
{
    EXPECT_EQ(HandOverLine(second), line);
}

// A real terminal takes its lock before its main window exists; until the
// window is up a second start can only say that one runs. Every start ends
// at once with one of the two lines, and once the window is up it is raised.
void ExpectRaisedOnceTheWindowIsUp(const std::function<std::unique_ptr<Terminal>()>& startSecond)
{
    EXPECT_TRUE(WaitFor([&] {
        const std::unique_ptr<Terminal> second = startSecond();
        const QString line = HandOverLine(*second);
        EXPECT_TRUE(line == kHandedOver || line == kAlreadyRunning) << line.toStdString();
        return line == kHandedOver || ::testing::Test::HasFailure();
    }));
}

} // namespace

TEST(SingleInstance, SecondStartRestoresTheRunningWindow)
{
    struct Case { const char* name; std::function<void(QWidget&)> putAway; };
    const Case cases[] = {
        {"minimised", [](QWidget& w) { w.showMinimized(); }},
        {"hidden in the tray", [](QWidget& w) { w.hide(); }},
    };
    for (const Case& c : cases) {
        TempDir runtime;
        TempDir home;
        SingleInstance first(kMutexName, QString::fromStdString(runtime.Path()));
        ASSERT_TRUE(first.Acquire());
        ASSERT_TRUE(first.Listen(kMainTitle));
        QWidget window;
        window.setWindowTitle(kMainTitle);
        window.show();
        c.putAway(window);
        ASSERT_TRUE(!window.isVisible() || window.isMinimized()) << c.name;

        Terminal second(home, runtime.Path(), {});
        ExpectHandOver(second, kHandedOver);
        EXPECT_TRUE(WaitFor([&] { return window.isVisible() && !window.isMinimized(); }, 5000))
            << c.name;
    }
}

TEST(SingleInstance, SecondStartDuringLoginChangesNothing)
{
    TempDir runtime;
    TempDir home;
    SingleInstance first(kMutexName, QString::fromStdString(runtime.Path()));
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.Listen(kMainTitle));
    QDialog login;
    login.setWindowTitle(QString::fromUtf8("登录"));
    login.showMinimized();
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());

    Terminal second(home, runtime.Path(), {});
    ExpectHandOver(second, kAlreadyRunning);
    QTest::qWait(200);
    EXPECT_TRUE(login.isMinimized());
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
}

TEST(SingleInstance, RealTerminalTwiceAndAfterACrash)
{
    TempDir runtime;
    TempDir home;
    SingleInstance probe(kMutexName, QString::fromStdString(runtime.Path()));

    Terminal first(home, runtime.Path(), {"--auto"});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(probe.SocketPath()); }));
    EXPECT_FALSE(probe.Acquire());

    ExpectRaisedOnceTheWindowIsUp(
        [&] { return std::make_unique<Terminal>(home, runtime.Path(), QStringList{"--auto"}); });
    EXPECT_FALSE(first.Finished());

    // Killed outright, the first leaves its lock file and socket behind;
    // neither may block the next start.
    first.Process().kill();
    ASSERT_TRUE(first.Process().waitForFinished());
    ASSERT_TRUE(QFile::exists(probe.LockPath()));
    ASSERT_TRUE(QFile::exists(probe.SocketPath()));
    EXPECT_TRUE(probe.Acquire());
    EXPECT_TRUE(probe.Listen(kMainTitle));
    probe.Release();
    ASSERT_FALSE(QFile::exists(probe.SocketPath()));

    Terminal third(home, runtime.Path(), {"--auto"});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(probe.SocketPath()); }));
    EXPECT_FALSE(probe.Acquire());
    EXPECT_FALSE(third.Finished());
}

TEST(SingleInstance, SharedDirectoryIsNotTrusted)
{
    TempDir shared;
    // Opening the directory to everyone is what changes the outcome: Acquire then returns true
    // without a lock file, so true means only that the program may go on, and Listen refuses.
    std::filesystem::permissions(shared.Path(), std::filesystem::perms::all);
    SingleInstance a(kMutexName, QString::fromStdString(shared.Path()));
    SingleInstance b(kMutexName, QString::fromStdString(shared.Path()));
    // No lock is taken where others could take or fake it: both run as first.
    EXPECT_TRUE(a.Acquire());
    EXPECT_TRUE(b.Acquire());
    EXPECT_FALSE(a.Listen(kMainTitle));
    EXPECT_FALSE(QFile::exists(a.LockPath()));
}

// Without a runtime directory the lock and socket are in the user's own
// state directory, made private; one copy runs there as anywhere.
TEST(SingleInstance, WithoutARuntimeDirectoryTheStateDirectoryHoldsTheLock)
{
    TempDir home;
    const std::string state = home.File("state");
    const std::string dir = state + "/VelmoraStockAgent";
    Terminal first(home, {}, {"--auto"}, state);
    SingleInstance probe(kMutexName, QString::fromStdString(dir));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(probe.SocketPath()); }));
    struct stat st{};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_FALSE(probe.Acquire());
    ExpectRaisedOnceTheWindowIsUp(
        [&] { return std::make_unique<Terminal>(home, std::string(), QStringList{"--auto"}, state); });
    EXPECT_FALSE(first.Finished());
}

// A lock directory another user made first, or one open to others, could
// hold someone else's lock or none: the start stops, says why, exits 1.
TEST(SingleInstance, ALockDirectoryNotPrivateToTheUserStopsTheStart)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
    } cases[] = {
        {"open to the group and others", 0755, false},
        {"writable by everyone", 0777, false},
        {"another user's", 0700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && ::geteuid() != 0)
            continue; // only root can give a directory away
        TempDir home;
        const std::string state = home.File("state");
        const std::string dir = state + "/VelmoraStockAgent";
        std::filesystem::create_directories(dir);
        ASSERT_EQ(::chmod(dir.c_str(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        }
        Terminal terminal(home, {}, {"--auto"}, state);
        ASSERT_TRUE(WaitFor([&] { return terminal.Finished(); })) << "the start went on";
        EXPECT_EQ(terminal.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(terminal.Process().exitCode(), 1);
        const QString said = QString::fromUtf8(terminal.Process().readAllStandardError());
        EXPECT_TRUE(said.contains(QString::fromUtf8("velmora：锁目录 ") + QString::fromStdString(dir)))
            << said.toStdString();
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + kMutexName.toStdString()));
    }
}
