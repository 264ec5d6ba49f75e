// The built terminal started as a user starts it, with "--auto" against a
// real velmora-sim; what it does is read from the simulator's request log.
#include "EndToEndWait.h"
#include "TerminalProcess.h"

#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <QProcess>

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class EndToEndProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count the terminal's status polls in the log.
        m_sim.AddArgument("--log-status");
        ASSERT_TRUE(m_sim.Start()) << m_sim.LastError();
        // A copy of the program, so its INI file is the one prepared beside it.
        m_bin = m_home.File("velmora");
        std::filesystem::copy_file(VELMORA_BIN, m_bin);
        WriteFileBytes(m_home.File("VelmoraStockAgent.ini"),
                       "[VelmoraStockAgent]\nAccount=guest\nEngineHost=127.0.0.1\nQuotePort="
                           + std::to_string(m_sim.EnginePort()) + "\nApiBase=" + m_sim.CounterBase()
                           + "\nWatchCodes=sh600036,sz000858\n");
    }

    void Start(QProcess& terminal) { StartTerminal(terminal, m_home, m_bin, {"--auto"}, "offscreen"); }

    static void Stop(QProcess& terminal)
    {
        terminal.kill();
        terminal.waitForFinished();
    }

    SimProcess m_sim{VELMORA_SIM_PATH};
    TempDir m_home;
    std::string m_bin;
};

} // namespace

TEST_F(EndToEndProcess, AutoStartPollsTheEngineAndQuotesTheWatchlist)
{
    QProcess terminal;
    Start(terminal);
    // Once a second: a status poll, then one quote request for the whole
    // list, which carries the index strip's codes at its end.
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, "engine GET /api/status 200") >= 3; })) << m_sim.Log();
    const char* const watchlist = "engine GET /api/quote?codes=sh600036%2Csz000858%2Csh000001%2Csz399001%2Csz399006 200";
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, watchlist) >= 3; })) << m_sim.Log();
    EXPECT_EQ(SimLogLines(m_sim, "/api/quote?codes=sh000001"), 0) << "no request of the strip's own";
    EXPECT_EQ(terminal.state(), QProcess::Running);
    // "--auto" asks nothing of the counter.
    EXPECT_EQ(SimLogLines(m_sim, " counter "), 0);
    EXPECT_NE(ReadFileBytes(m_home.File("VelmoraStockAgent.ini")).find("LastSection=0"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_home.File("config/VelmoraStockAgent")));
    Stop(terminal);
}

// A core file would hold the session token and, during a login, the
// password: the terminal allows none, whatever limit it was started with.
TEST_F(EndToEndProcess, RunsWithoutCoreFiles)
{
    rlimit inherited{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &inherited), 0);
    ASSERT_NE(inherited.rlim_max, rlim_t(0)) << "the test needs a core limit it can raise";
    const rlimit allowed{inherited.rlim_max, inherited.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &allowed), 0);
    QProcess terminal;
    Start(terminal);
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &inherited), 0);
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, "engine GET /api/status 200") >= 1; })) << m_sim.Log();
    const std::string limits = ReadFileBytes("/proc/" + std::to_string(terminal.processId()) + "/limits");
    const size_t line = limits.find("Max core file size");
    ASSERT_NE(line, std::string::npos) << limits;
    std::istringstream fields(limits.substr(line + std::strlen("Max core file size")));
    std::string soft, hard;
    fields >> soft >> hard;
    EXPECT_EQ(soft, "0");
    EXPECT_EQ(hard, "0");
    Stop(terminal);
}

TEST_F(EndToEndProcess, ASecondStartEndsAtOnceAndLeavesTheFirstRunning)
{
    QProcess first;
    Start(first);
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, "engine GET /api/status 200") >= 1; })) << m_sim.Log();

    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    const int polls = SimLogLines(m_sim, "engine GET /api/status 200");
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, "engine GET /api/status 200") >= polls + 2; }));
    EXPECT_EQ(first.state(), QProcess::Running);
    Stop(first);
}

TEST_F(EndToEndProcess, StartRemovesTheStaleTemporaryFilesOfKilledWriters)
{
    const std::string stale = m_home.File("VelmoraStockAgent.ini.tmp-St4le1");
    const std::string fresh = m_home.File("VelmoraStockAgent.ini.tmp-Fr3sh1");
    WriteFileBytes(stale, "[VelmoraStockAgent]\nAcc");
    WriteFileBytes(fresh, "[VelmoraStockAgent]\nAcc");
    const timespec old = {::time(nullptr) - 3600, 0};
    const timespec times[2] = {old, old};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);

    QProcess terminal;
    Start(terminal);
    // The main window stores its section long after the clean-up has run.
    EXPECT_TRUE(WaitUntil([&] {
        return ReadFileBytes(m_home.File("VelmoraStockAgent.ini")).find("LastSection=") != std::string::npos;
    }));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    Stop(terminal);
}
