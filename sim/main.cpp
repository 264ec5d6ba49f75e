#include "BuildConfig.h"
#include "DemoPasswordFile.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "counter/AccountStore.h"
#include "counter/Counter.h"
#include "counter/HashPool.h"
#include "market/Market.h"
#include "market/SimClock.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>

namespace {

int Run(const SimOptions& options)
{
    const std::filesystem::path db(options.dbPath);
    if (db.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(db.parent_path(), ec);
    }
    AccountStore store(options.dbPath);
    const SimClock clock;
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    Market market(clock, TradingSession(options.session), seed, options.maxCodes);
    HashPool hashes(options.hashThreads);
    Counter counter(store, market, hashes);
    for (const DemoAccount& demo : options.demoAccounts) {
        if (!counter.EnsureAccount(demo.name, demo.password)) {
            std::fprintf(stderr, "velmora-sim: cannot set up the account %s\n", demo.name.c_str());
            return 1;
        }
        std::fprintf(stderr, "velmora-sim: account %s ready\n", demo.name.c_str());
    }

    SimServer server(market, counter);
    std::string error;
    if (!server.Bind(options.bind, options.enginePort, options.counterPort, error) || !server.Start(error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "velmora-sim: database %s, seed %llu, session %s\n", options.dbPath.c_str(),
                 static_cast<unsigned long long>(seed),
                 options.session == TradingSession::Mode::Always ? "always" : "exchange");
    std::printf("velmora-sim: engine listening on %s:%d\n", options.bind.c_str(), server.EnginePort());
    std::printf("velmora-sim: counter listening on %s:%d\n", options.bind.c_str(), server.CounterPort());
    std::fflush(stdout);

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    int received = 0;
    sigwait(&signals, &received);
    std::fprintf(stderr, "velmora-sim: stopping (%s)\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    server.Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Block the stop signals before any thread starts, so every thread
    // inherits the mask and only the sigwait() in Run() receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    SimOptions options;
    std::string error;
    if (!SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "velmora-sim: %s\nTry 'velmora-sim --help'.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(SimOptions::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("velmora-sim " VELMORA_VERSION);
        return 0;
    }
    for (DemoAccount& demo : options.demoAccounts) {
        if (demo.passwordFromFile && !DemoPasswordFile::ReadOrCreate(options.demoPasswordFile, demo.password, error)) {
            std::fprintf(stderr, "velmora-sim: demo password file %s\n", error.c_str());
            return 1;
        }
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-sim: %s\n", e.what());
        return 1;
    }
}
