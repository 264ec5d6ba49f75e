/*
 * Starts the simulator's two listening ports and keeps them up until SIGINT or SIGTERM. main
 * blocks those signals, reads the command line and fills in passwords kept in a file, then hands
 * the options to Run. Run builds the store, market, hash pool and counter, sets up the demo
 * accounts, binds and starts the server, and waits for a signal before stopping it. A start that
 * fails prints a message and ends with a nonzero exit status.
 */
#include "BuildConfig.h"
#include "DemoPasswordFile.h"
#include "FileLimit.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "counter/AccountStore.h"
#include "counter/Counter.h"
#include "counter/HashPool.h"
#include "http/TlsConfig.h"
#include "market/Market.h"
#include "market/SecurityListing.h"
#include "market/SimClock.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>

namespace {

int Run(const SimOptions& options)
{
    // A data directory made here is the user's alone, as the database in it.
    const std::filesystem::path db(options.dbPath);
    if (db.has_parent_path()) {
        std::error_code ec;
        // create_directories returns true only if it made something, so the permissions of a
        // directory that was already there are left alone.
        if (!std::filesystem::exists(db.parent_path(), ec) && std::filesystem::create_directories(db.parent_path(), ec))
            std::filesystem::permissions(db.parent_path(), std::filesystem::perms::owner_all, ec);
    }
    // Locals from here on are destroyed in reverse order, so the server goes before the counter,
    // market and TLS context it was given.
    AccountStore store(options.dbPath);
    const SimClock clock;
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    Market market(clock, TradingSession(options.session), seed, options.maxCodes);
    HashPool hashes(options.hashThreads);
    Counter counter(store, market, hashes, options.tokenTtl);
    for (const DemoAccount& demo : options.demoAccounts) {
        if (!counter.EnsureAccount(demo.name, demo.password)) {
            std::fprintf(stderr, "velmora-sim: cannot set up the account %s\n", demo.name.c_str());
            return 1;
        }
        std::fprintf(stderr, "velmora-sim: account %s ready\n", demo.name.c_str());
    }

    SimServer::Settings settings;
    std::string error;
    std::unique_ptr<boost::asio::ssl::context> tls;
    if (!options.tlsCert.empty()) {
        tls = TlsConfig::Load(options.tlsCert, options.tlsKey, error);
        if (!tls) {
            std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
            return 1;
        }
        settings.tls = tls.get();
    }
    // Raised before the cap is worked out, since the cap is the smaller of what was asked for and
    // what this many files allow.
    const size_t files = FileLimit::RaiseToHard();
    const size_t wanted = options.maxConnections.value_or(SimOptions::kDefaultMaxConnections);
    settings.caps.connections = std::min(wanted, FileLimit::ConnectionsWithin(files, 2));
    settings.caps.perAddress = options.maxConnectionsPerAddress;
    // A default cut down by the file limit passes without a word; a number the user gave does not.
    if (options.maxConnections && settings.caps.connections < wanted)
        std::fprintf(stderr, "velmora-sim: the file limit of %zu allows %zu connections on each port\n", files,
                     settings.caps.connections);
    settings.logStatus = options.logStatus;
    settings.loginsAtOnce = hashes.Capacity();

    const SecurityListing listing(options.listings);
    SimServer server(market, counter, listing, settings);
    if (!server.Bind(options.bind, options.enginePort, options.counterPort, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return 1;
    }
    if (!tls && !server.Loopback())
        std::fprintf(stderr,
                     "velmora-sim: warning: %s is reachable from other machines and TLS is off: passwords and "
                     "tokens cross the network in clear (give --tls-cert and --tls-key)\n",
                     options.bind.c_str());
    server.Start();
    std::fprintf(stderr, "velmora-sim: database %s, seed %llu, session %s\n", options.dbPath.c_str(),
                 static_cast<unsigned long long>(seed),
                 options.session == TradingSession::Mode::Always ? "always" : "exchange");
    // Flushed below because standard output to a pipe is buffered in full and this thread is about
    // to wait: a program reading the ports would otherwise see nothing.
    std::printf("velmora-sim: engine listening on %s:%d\n", options.bind.c_str(), server.EnginePort());
    std::printf("velmora-sim: counter listening on %s:%d\n", options.bind.c_str(), server.CounterPort());
    std::fflush(stdout);

    // The same set main blocked; sigwait needs its signals blocked, or their default action would
    // end the process before Stop.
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
    // A write to a pipe or socket whose reader has gone then fails with EPIPE instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    SimOptions options;
    std::string error;
    // Status 2 marks a bad command line; failures after it give 1.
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
    // Has to come before Run, which passes these passwords to EnsureAccount.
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
