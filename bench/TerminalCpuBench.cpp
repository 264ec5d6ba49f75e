// The terminal's CPU time while it shows the watchlist of a market standing
// still: `velmora --auto` against a loopback engine that answers velmora-sim's
// recorded replies, the same bytes every time, so each second costs the
// terminal its status poll, its quote request and its clock. The yardstick
// is SteadyPoller, bare libcurl making the same two requests a second. Both
// run side by side over the same window; CPU time is that of the whole
// process (every thread), read through its CPU-time clock at the window's
// two ends, so start-up is not counted.
//
// VELMORA_BENCH_CPU_SECONDS sets the window (default 60).
#include "api/EngineApi.h"
#include "EngineRecording.h"
#include "session/IniKeys.h"
#include "SteadyEngine.h"
#include "TerminalScratch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <time.h>

namespace {

using namespace std::chrono_literals;

int WindowSeconds()
{
    const char* text = std::getenv("VELMORA_BENCH_CPU_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}

// Seconds of CPU the process has used so far; negative when it is gone.
double CpuSeconds(pid_t pid)
{
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Stops a child and reaps it.
void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

void BM_SteadyMarketCpu(benchmark::State& state)
{
    const std::vector<std::string> watchlist = {"sh600000", "sz300905", "sh688981"};
    EngineRecording recording;
    std::string error;
    if (!EngineRecording::Capture(VELMORA_SIM_PATH, watchlist, 1, recording, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SteadyEngine engine(recording);
    TerminalScratch scratch(VELMORA_BIN);
    scratch.WriteSession({std::string(IniKeys::kEngineHost.name) + "=127.0.0.1",
                          std::string(IniKeys::kQuotePort.name) + "=" + std::to_string(engine.Port()),
                          std::string(IniKeys::kWatchCodes.name) + "=" + watchlist[0] + "," + watchlist[1] + ","
                              + watchlist[2]});
    const int seconds = WindowSeconds();

    for (auto _ : state) {
        const pid_t terminal = TerminalScratch::Spawn(scratch.Terminal(), {"--auto"}, scratch.Environment());
        // Its first tick: a second quote request after the one of activation.
        const bool ticking = terminal > 0 && WaitFor([&] { return engine.QuoteRequests() >= 2; }, 30s);
        const pid_t poller = TerminalScratch::Spawn(
            STEADY_POLLER_BIN, {engine.Url(EngineApi::kStatusPath), engine.Url(EngineApi::QuotePath(watchlist))},
            scratch.Environment());
        const int before = engine.QuoteRequests();
        const bool polling = poller > 0 && WaitFor([&] { return engine.QuoteRequests() > before; }, 10s);
        if (!ticking || !polling) {
            Stop(terminal);
            Stop(poller);
            state.SkipWithError("the terminal or the poller did not start asking the engine");
            return;
        }

        const int requestsBefore = engine.QuoteRequests();
        const double terminalStart = CpuSeconds(terminal);
        const double pollerStart = CpuSeconds(poller);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double terminalCpu = CpuSeconds(terminal) - terminalStart;
        const double pollerCpu = CpuSeconds(poller) - pollerStart;
        const int requests = engine.QuoteRequests() - requestsBefore;
        Stop(terminal);
        Stop(poller);

        // Both ask once a second; far fewer means one of them stalled or died.
        if (terminalStart < 0 || pollerStart < 0 || terminalCpu < 0 || pollerCpu <= 0
            || requests < seconds * 3 / 2) {
            state.SkipWithError("a program stopped asking during the window");
            return;
        }
        state.counters["seconds"] = seconds;
        state.counters["velmora_cpu_ms"] = 1000 * terminalCpu;
        state.counters["curl_cpu_ms"] = 1000 * pollerCpu;
        state.counters["ratio"] = terminalCpu / pollerCpu;
    }
}

} // namespace

BENCHMARK(BM_SteadyMarketCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
