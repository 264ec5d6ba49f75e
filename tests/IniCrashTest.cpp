// A process writing settings is killed with SIGKILL hundreds of times at
// random moments. After every kill the file must be exactly what some
// prefix of its writes makes of it: each key old or new, every write that
// reported success kept, nothing torn.
#include "IniCrashPlan.h"

#include "platform/IniFile.h"
#include "session/ConfigStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

extern char** environ;

namespace {

constexpr int kKills = 300;

using Values = std::vector<std::string>;

std::string Render(const Values& values)
{
    const auto& keys = IniCrashPlan::Keys();
    std::string out;
    const char* section = "";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (std::string_view(section) != keys[i].section) {
            section = keys[i].section;
            out += "[" + std::string(section) + "]\n";
        }
        out += std::string(keys[i].name) + "=" + values[i] + "\n";
    }
    return out;
}

// The values after the first `writes` writes of `run`, starting from `from`.
Values After(const Values& from, int run, int writes)
{
    Values values = from;
    const int count = static_cast<int>(values.size());
    for (int i = 0; i < count && i < writes; ++i)
        values[static_cast<size_t>(i)] = IniCrashPlan::Value(run, (writes - 1 - i) / count + 1, static_cast<size_t>(i));
    return values;
}

// The writer for `run`, its standard output on a pipe whose read end is
// returned in `acks`.
pid_t StartWriter(const std::string& path, int run, int& acks)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string runText = std::to_string(run);
    char* argv[] = {const_cast<char*>(INI_CRASH_WRITER), const_cast<char*>(path.c_str()),
                    const_cast<char*>(runText.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, INI_CRASH_WRITER, &actions, nullptr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    acks = fds[0];
    return pid;
}

// Bytes left on the pipe until its writer is gone.
int DrainCount(int fd)
{
    int total = 0;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        total += static_cast<int>(n);
    ::close(fd);
    return total;
}

} // namespace

TEST(IniCrash, EveryKillLeavesEachKeyOldOrNewAndKeepsEveryConfirmedWrite)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    TempDir dir;
    const std::string path = dir.File("VelmoraStockAgent.ini");
    const auto& keys = IniCrashPlan::Keys();
    Values values;
    for (size_t i = 0; i < keys.size(); ++i)
        values.push_back(IniCrashPlan::Value(0, 0, i));
    WriteFileBytes(path, Render(values));

    for (int run = 1; run <= kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int acks = -1;
        const pid_t writer = StartWriter(path, run, acks);
        ASSERT_GT(writer, 0);
        // The kill lands among the writes, not while the writer starts.
        char first = 0;
        ASSERT_EQ(::read(acks, &first, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
        const int confirmed = 1 + DrainCount(acks);

        // Every confirmed write is there; at most the one in flight beyond.
        const std::string file = ReadFileBytes(path);
        bool matched = false;
        for (int writes = confirmed; writes <= confirmed + 1 && !matched; ++writes) {
            const Values expected = After(values, run, writes);
            if (file == Render(expected)) {
                matched = true;
                values = expected;
            }
        }
        ASSERT_TRUE(matched) << confirmed << " writes confirmed; the file holds " << file.size() << " bytes:\n"
                             << file.substr(0, 400);
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string read;
            ASSERT_TRUE(IniFile::Read(path, keys[i].section, keys[i].name, read)) << keys[i].name;
            EXPECT_EQ(read, values[i]) << keys[i].name;
        }
    }
    // The writers killed in the middle left their temporary files. Each is
    // named so that the next start finds it, and once they are old that
    // start leaves the INI file alone in its directory.
    int leftovers = 0;
    const timespec old = {::time(nullptr) - 3600, 0};
    const timespec times[2] = {old, old};
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path() == path)
            continue;
        ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0);
        ++leftovers;
    }
    SCOPED_TRACE(std::to_string(leftovers) + " temporary files left by the kills");
    ConfigStore::Instance().SetPath(path);
    ConfigStore::Instance().RemoveStaleTemporaryFiles();
    std::vector<std::string> remaining;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        remaining.push_back(entry.path().filename().string());
    EXPECT_EQ(remaining, std::vector<std::string>{"VelmoraStockAgent.ini"});
}
