// The demo password file velmora-sim shares with `make run` and its user
// service: made once, private, and the same for every start.
#include "DemoPasswordFile.h"

#include "api/CounterApi.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(DemoPasswordFile, MadeOncePrivateThenKept)
{
    TempDir dir;
    // A directory that does not exist yet, as on a first start.
    const std::string path = dir.File("data/VelmoraStockAgent/demo-password");
    const mode_t oldMask = ::umask(0);
    std::string first;
    std::string error;
    const bool made = DemoPasswordFile::ReadOrCreate(path, first, error);
    ::umask(oldMask);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(first.size(), 18u);
    EXPECT_EQ(ReadFileBytes(path), first + "\n");
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(dir.File("data/VelmoraStockAgent")), 0700u);

    std::string again;
    ASSERT_TRUE(DemoPasswordFile::ReadOrCreate(path, again, error)) << error;
    EXPECT_EQ(again, first);

    // A password the user wrote himself, with a Windows line end, is kept.
    WriteFileBytes(path, "chosen-by-me\r\nignored\n");
    ASSERT_TRUE(DemoPasswordFile::ReadOrCreate(path, again, error)) << error;
    EXPECT_EQ(again, "chosen-by-me");
}

TEST(DemoPasswordFile, StartsAtOnceAgreeOnOnePassword)
{
    for (int round = 0; round < 20; ++round) {
        TempDir dir;
        const std::string path = dir.File("demo-password");
        std::vector<std::string> seen(8);
        std::vector<std::thread> starts;
        for (std::string& password : seen)
            starts.emplace_back([&path, &password] {
                std::string error;
                EXPECT_TRUE(DemoPasswordFile::ReadOrCreate(path, password, error)) << error;
            });
        for (std::thread& t : starts)
            t.join();
        for (const std::string& password : seen)
            EXPECT_EQ(password, seen.front()) << "round " << round;
        EXPECT_EQ(ReadFileBytes(path), seen.front() + "\n");
    }
}

TEST(DemoPasswordFile, UnusableFilesAreReported)
{
    TempDir dir;
    std::string password;
    std::string error;
    WriteFileBytes(dir.File("empty"), "\n");
    EXPECT_FALSE(DemoPasswordFile::ReadOrCreate(dir.File("empty"), password, error));
    EXPECT_NE(error.find("holds no password"), std::string::npos) << error;

    // Its directory is a file: nothing can be made there.
    WriteFileBytes(dir.File("plain"), "x");
    error.clear();
    EXPECT_FALSE(DemoPasswordFile::ReadOrCreate(dir.File("plain/demo-password"), password, error));
    EXPECT_FALSE(error.empty());
}

// The real simulator: an account named bare takes the file's password, made
// on the first start and the same after a restart.
TEST(DemoPasswordFile, TheSimulatorLogsTheAccountInWithIt)
{
    TempDir dir;
    const std::string path = dir.File("demo-password");
    SimProcess sim(VELMORA_SIM_PATH);
    sim.AddArgument("--demo-account");
    sim.AddArgument("filed");
    sim.AddArgument("--demo-password-file");
    sim.AddArgument(path);
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    std::string password = ReadFileBytes(path);
    ASSERT_FALSE(password.empty());
    password.pop_back();
    EXPECT_EQ(ModeOf(path), 0600u);

    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(sim.CounterBase());
    EXPECT_EQ(CounterApi::Login(session, "filed", password).kind, CounterApi::CounterReply::Accepted);
    EXPECT_EQ(CounterApi::Login(session, "filed", password + "x").kind, CounterApi::CounterReply::Refused);

    ASSERT_EQ(sim.Stop(), 0);
    ASSERT_TRUE(sim.Restart()) << sim.LastError();
    EXPECT_EQ(ReadFileBytes(path), password + "\n");
    EXPECT_EQ(CounterApi::Login(session, "filed", password).kind, CounterApi::CounterReply::Accepted);
}

} // namespace
