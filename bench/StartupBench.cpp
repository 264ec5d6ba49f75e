// Start-up time of the terminal: `velmora --auto` from launch to its first
// painted window, against a bare Qt Widgets program that only shows a
// window. Both run on the offscreen platform, alternately in the same loop,
// so the ratio is not skewed by the machine's load changing between them.
// The terminal quits on its own through VELMORA_QUIT_AFTER_FIRST_WINDOW=1.
#include "TerminalScratch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Seconds from spawn to exit; negative when the program failed.
double RunOnce(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env)
{
    auto start = std::chrono::steady_clock::now();
    const pid_t pid = TerminalScratch::Spawn(program, args, env);
    if (pid < 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? elapsed.count() : -1;
}

void BM_StartupToFirstWindow(benchmark::State& state)
{
    TerminalScratch scratch(VELMORA_BIN);
    const std::vector<std::string> env = scratch.Environment({"VELMORA_QUIT_AFTER_FIRST_WINDOW=1"});
    const std::string velmora = scratch.Terminal();
    double bare = 0;
    double terminal = 0;
    for (auto _ : state) {
        double b = RunOnce(STARTUP_BARE_WINDOW_BIN, {}, env);
        double t = RunOnce(velmora, {"--auto"}, env);
        if (b < 0 || t < 0) {
            state.SkipWithError("a program did not start and quit cleanly");
            return;
        }
        bare += b;
        terminal += t;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1000 * bare / n;
    state.counters["velmora_ms"] = 1000 * terminal / n;
    state.counters["ratio"] = terminal / bare;
}

} // namespace

BENCHMARK(BM_StartupToFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
