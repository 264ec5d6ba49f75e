// Start-up time of the terminal: `velmora --auto` from launch to its first
// painted window, against a bare Qt Widgets program that only shows a
// window. Both run on the offscreen platform, alternately in the same loop,
// so the ratio is not skewed by the machine's load changing between them.
// The terminal quits on its own through VELMORA_QUIT_AFTER_FIRST_WINDOW=1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch home: the terminal is copied there so its INI file (beside the
// executable) and its lock stay out of the build tree and the user's files.
struct Scratch {
    fs::path root;
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        fs::copy_file(VELMORA_BIN, root / "velmora");
        for (const char* dir : {"run", "config", "data"})
            fs::create_directory(root / dir);
        fs::permissions(root / "run", fs::perms::owner_all);
    }
    ~Scratch() { fs::remove_all(root); }
};

std::vector<std::string> Environment(const Scratch& scratch)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("XDG_"))
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("VELMORA_QUIT_AFTER_FIRST_WINDOW=1");
    env.push_back("XDG_RUNTIME_DIR=" + (scratch.root / "run").string());
    env.push_back("XDG_CONFIG_HOME=" + (scratch.root / "config").string());
    env.push_back("XDG_DATA_HOME=" + (scratch.root / "data").string());
    return env;
}

// Seconds from spawn to exit; negative when the program failed.
double RunOnce(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? elapsed.count() : -1;
}

void BM_StartupToFirstWindow(benchmark::State& state)
{
    Scratch scratch;
    const std::vector<std::string> env = Environment(scratch);
    const std::string velmora = (scratch.root / "velmora").string();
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
