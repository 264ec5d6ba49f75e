// A simulator started by a test ends with that test, however the test ends:
// a test killed by ctest's time limit or an interrupted run must leave no
// server behind to hold memory, ports and CPU for the runs after it.
#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Gone, or a zombie nobody needs to wait for any longer.
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return !(stat >> pidText >> name >> state) || state == "Z" || state == "X";
}

} // namespace

TEST(SimProcess, EndsWhenTheTestThatStartedItIsKilled)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        close(fds[0]);
        SimProcess sim(VELMORA_SIM_PATH);
        const pid_t started = sim.Start() ? sim.Pid() : -1;
        if (write(fds[1], &started, sizeof started) != sizeof started)
            _exit(1);
        pause();
        _exit(0);
    }
    close(fds[1]);
    pid_t sim = -1;
    const bool gotPid = read(fds[0], &sim, sizeof sim) == sizeof sim;
    close(fds[0]);
    ASSERT_TRUE(gotPid);
    ASSERT_GT(sim, 0) << "the simulator did not start";
    ASSERT_FALSE(Ended(sim));

    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Ended(sim) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool ended = Ended(sim);
    if (!ended)
        kill(sim, SIGKILL);
    EXPECT_TRUE(ended);
}
