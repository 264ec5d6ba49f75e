// Start-up of the terminal: `velmora --auto` from launch to its first
// painted window, against a bare Qt Widgets program that shows a window of
// the same size with the same first frame in it: the texts, fonts, boxes
// and lines StartupFrameRecorder recorded from the terminal's own start in
// the same scratch home just before, and checked there to give the
// terminal's frame again. So the peer pays for the fonts and glyphs the
// terminal's first frame needs, and follows that frame when it changes.
// Both run on the offscreen platform, alternately in the same loop, so the
// ratio is not skewed by the machine's load changing between them. Both
// quit on their own once painted (VELMORA_QUIT_AFTER_FIRST_WINDOW=1) and
// note when that paint ended (VELMORA_FIRST_FRAME_CLOCK), so each start is
// timed to its first frame and to its exit.
//
// The terminal asks its engine and counter for their state while it starts,
// so its INI always names where they are, never the default port, where a
// velmora-sim of the machine's own may be listening:
//   EngineAbsent     a loopback port bound and never listened on, so every
//                    request is refused at once;
//   WithSim          a velmora-sim of its own, which answers.
// EngineSilent times the start against an engine that takes connections and
// never answers (a socket listening that nobody accepts on, so every request
// waits out its time limit), against EngineAbsent's refused start in the same
// loop: the first window does not wait for the network, so the two are alike.
// Instructions counts the same start as EngineAbsent under callgrind, the
// one figure that does not move with the machine's load: the user-interface
// thread up to the first frame (the figure held to the goal: what the frame
// waits for; the terminal's network worker loads libcurl beside it), and
// every thread of the whole run to exit.
#include "TerminalScratch.h"
#include "session/IniKeys.h"
#include "support/ClosedPort.h"
#include "support/LoopbackListener.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Exit status of program, -1 when it did not start or end normally.
int Run(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    const pid_t pid = TerminalScratch::Spawn(program, args, env);
    if (pid < 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How long one start took, in seconds from spawn: to the end of its first
// paint and to its exit. Negative when the program failed.
struct Timed {
    double toFirstFrame = -1;
    double toExit = -1;
};

// Runs program once; it notes the end of its first paint in `clockFile`
// (VELMORA_FIRST_FRAME_CLOCK, a steady clock reading in nanoseconds).
Timed RunOnce(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env,
              const std::string& clockFile)
{
    env.push_back("VELMORA_FIRST_FRAME_CLOCK=" + clockFile);
    std::filesystem::remove(clockFile);
    const auto start = std::chrono::steady_clock::now();
    const int status = Run(program, args, env);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    long long frameNs = 0;
    std::ifstream(clockFile) >> frameNs;
    const std::chrono::duration<double> toFrame =
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(frameNs)) - start;
    if (status != 0 || frameNs <= 0)
        return {};
    return {toFrame.count(), elapsed.count()};
}

// The session lines that send the terminal's requests to 127.0.0.1:port,
// the engine's and the counter's alike.
std::vector<std::string> ServicesAt(int enginePort, int counterPort)
{
    return {std::string(IniKeys::kEngineHost.name) + "=127.0.0.1",
            std::string(IniKeys::kQuotePort.name) + "=" + std::to_string(enginePort),
            std::string(IniKeys::kApiBase.name) + "=http://127.0.0.1:" + std::to_string(counterPort)};
}

// One program start to time: what runs, with which arguments and environment.
struct Start {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> env;
};

// Times `measured` against `peer`, started alternately in the same loop;
// the counters are <peerName>_ms, <name>_ms and their ratio, from spawn to
// exit, and the same to the end of the first paint (<name>_frame_ms ...).
void TimeAgainst(benchmark::State& state, const Start& peer, const char* peerName, const Start& measured,
                 const char* name)
{
    const TempDir dir;
    const std::string clock = dir.File("first-frame-clock");
    Timed peerTotal{0, 0};
    Timed measuredTotal{0, 0};
    for (auto _ : state) {
        const Timed p = RunOnce(peer.program, peer.args, peer.env, clock);
        const Timed m = RunOnce(measured.program, measured.args, measured.env, clock);
        if (p.toExit < 0 || m.toExit < 0) {
            state.SkipWithError("a program did not start, paint and quit cleanly");
            return;
        }
        peerTotal = {peerTotal.toFirstFrame + p.toFirstFrame, peerTotal.toExit + p.toExit};
        measuredTotal = {measuredTotal.toFirstFrame + m.toFirstFrame, measuredTotal.toExit + m.toExit};
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[std::string(peerName) + "_ms"] = 1000 * peerTotal.toExit / n;
    state.counters[std::string(name) + "_ms"] = 1000 * measuredTotal.toExit / n;
    state.counters["ratio"] = measuredTotal.toExit / peerTotal.toExit;
    state.counters[std::string(peerName) + "_frame_ms"] = 1000 * peerTotal.toFirstFrame / n;
    state.counters[std::string(name) + "_frame_ms"] = 1000 * measuredTotal.toFirstFrame / n;
    state.counters["frame_ratio"] = measuredTotal.toFirstFrame / peerTotal.toFirstFrame;
}

// Records the first frame of the terminal of `scratch` with its INI, by
// the terminal's own start; the recording's path, or empty when the
// recorder failed or the recording did not give the frame again.
std::string RecordFirstFrame(const TerminalScratch& scratch)
{
    const std::filesystem::path recorder = scratch.Root() / "velmora-frame-recorder";
    const std::string recording = (scratch.Root() / "first-frame.rec").string();
    std::error_code ec;
    std::filesystem::copy_file(STARTUP_FRAME_RECORDER_BIN, recorder, std::filesystem::copy_options::overwrite_existing, ec);
    const std::vector<std::string> env =
        scratch.Environment({"VELMORA_QUIT_AFTER_FIRST_WINDOW=1", "VELMORA_BENCH_RECORDING=" + recording});
    return !ec && Run(recorder.string(), {"--auto"}, env) == 0 ? recording : std::string();
}

// The terminal's first window of `scratch` against the bare window drawing
// its recorded first frame.
void StartupAgainstBare(benchmark::State& state, TerminalScratch& scratch)
{
    const std::string frame = RecordFirstFrame(scratch);
    if (frame.empty()) {
        state.SkipWithError("the terminal's first frame could not be recorded");
        return;
    }
    const std::vector<std::string> env = scratch.Environment({"VELMORA_QUIT_AFTER_FIRST_WINDOW=1"});
    TimeAgainst(state, {STARTUP_BARE_WINDOW_BIN, {frame}, env}, "bare", {scratch.Terminal(), {"--auto"}, env},
                "velmora");
}

void BM_StartupEngineAbsent(benchmark::State& state)
{
    TerminalScratch scratch(VELMORA_BIN);
    const ClosedPort nobody;
    scratch.WriteSession(ServicesAt(nobody.Port(), nobody.Port()));
    StartupAgainstBare(state, scratch);
}

void BM_StartupWithSim(benchmark::State& state)
{
    SimProcess sim(VELMORA_SIM_PATH);
    if (!sim.Start()) {
        state.SkipWithError(("velmora-sim did not start: " + sim.LastError()).c_str());
        return;
    }
    TerminalScratch scratch(VELMORA_BIN);
    scratch.WriteSession(ServicesAt(sim.EnginePort(), sim.CounterPort()));
    StartupAgainstBare(state, scratch);
}

void BM_StartupEngineSilent(benchmark::State& state)
{
    const ClosedPort nobody;
    // Never started: the kernel completes the connections, no one reads them.
    const LoopbackListener silent("StartupBench", 64);
    TerminalScratch refused(VELMORA_BIN);
    refused.WriteSession(ServicesAt(nobody.Port(), nobody.Port()));
    TerminalScratch waiting(VELMORA_BIN);
    waiting.WriteSession(ServicesAt(silent.Port(), silent.Port()));
    const char* const quit = "VELMORA_QUIT_AFTER_FIRST_WINDOW=1";
    TimeAgainst(state, {refused.Terminal(), {"--auto"}, refused.Environment({quit})}, "refused",
                {waiting.Terminal(), {"--auto"}, waiting.Environment({quit})}, "silent");
}

// The first figure in a callgrind part file; 0 when it has none.
double PartInstructions(const std::filesystem::path& part)
{
    std::ifstream in(part);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("summary: "))
            return std::stod(line.substr(9));
    }
    return 0;
}

// What callgrind counts for one run of a program that quits once its
// first window is painted.
struct Counted {
    // The user-interface thread from launch until the quit is asked, which
    // is once the first frame is painted: the work the frame waited for.
    double uiToFirstFrame = 0;
    // Every thread from launch to exit, the tear-down included.
    double wholeRun = 0;
};

// Counts program under callgrind in the empty folder `dir`; zeros when it
// failed. Each thread is counted apart, and the main thread's count is cut
// where the quit is asked (QCoreApplication::exit).
Counted Instructions(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env, const std::filesystem::path& dir)
{
    const std::filesystem::path out = dir / "callgrind.out";
    std::vector<std::string> valgrindArgs = {"-q", "--tool=callgrind", "--separate-threads=yes",
                                             "--dump-before=QCoreApplication::exit*",
                                             "--callgrind-out-file=" + out.string(), program};
    valgrindArgs.insert(valgrindArgs.end(), args.begin(), args.end());
    Counted counted;
    if (Run("valgrind", valgrindArgs, env) == 0) {
        // callgrind.out.1-01: the main thread up to the quit; the rest are
        // each thread's count from there (or from its start) to its end.
        for (const auto& part : std::filesystem::directory_iterator(dir)) {
            const double count = PartInstructions(part.path());
            counted.wholeRun += count;
            if (part.path().filename() == "callgrind.out.1-01")
                counted.uiToFirstFrame = count;
        }
    }
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    return counted;
}

void BM_StartupInstructions(benchmark::State& state)
{
    TerminalScratch scratch(VELMORA_BIN);
    const ClosedPort nobody;
    scratch.WriteSession(ServicesAt(nobody.Port(), nobody.Port()));
    const std::string frame = RecordFirstFrame(scratch);
    if (frame.empty()) {
        state.SkipWithError("the terminal's first frame could not be recorded");
        return;
    }
    const std::vector<std::string> env = scratch.Environment({"VELMORA_QUIT_AFTER_FIRST_WINDOW=1"});
    TempDir dir;
    for (auto _ : state) {
        const Counted terminal = Instructions(scratch.Terminal(), {"--auto"}, env, dir.Path());
        const Counted bare = Instructions(STARTUP_BARE_WINDOW_BIN, {frame}, env, dir.Path());
        if (terminal.uiToFirstFrame <= 0 || bare.uiToFirstFrame <= 0) {
            state.SkipWithError("a program did not start and quit cleanly under callgrind");
            return;
        }
        state.counters["velmora_ir"] = terminal.uiToFirstFrame;
        state.counters["bare_ir"] = bare.uiToFirstFrame;
        state.counters["ratio"] = terminal.uiToFirstFrame / bare.uiToFirstFrame;
        state.counters["velmora_whole_ir"] = terminal.wholeRun;
        state.counters["bare_whole_ir"] = bare.wholeRun;
        state.counters["whole_ratio"] = terminal.wholeRun / bare.wholeRun;
    }
}

} // namespace

BENCHMARK(BM_StartupEngineAbsent)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupWithSim)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupEngineSilent)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupInstructions)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
