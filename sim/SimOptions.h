#pragma once

#include "counter/Counter.h"
#include "counter/HashPool.h"
#include "market/Market.h"
#include "market/SecurityListing.h"
#include "market/TradingSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DemoAccount {
    std::string name;
    std::string password;
    // Given as a bare NAME while --demo-password-file names the file that
    // holds (or will hold) its password; `password` is filled at start.
    bool passwordFromFile = false;
};

// The command line of velmora-sim.
struct SimOptions {
    int enginePort = 9730;
    int counterPort = 9731;
    std::string bind = "127.0.0.1";
    std::string dbPath;
    std::optional<uint64_t> seed;
    TradingSession::Mode session = TradingSession::Mode::Always;
    size_t maxCodes = Market::kDefaultMaxCodes;
    // Made-up listings /api/securities adds to the named securities.
    size_t listings = SecurityListing::kDefaultMadeUp;
    size_t hashThreads = HashPool::kDefaultThreads;
    int64_t tokenTtl = Counter::kDefaultTokenTtl;
    std::vector<DemoAccount> demoAccounts;
    std::string demoPasswordFile;
    static constexpr size_t kDefaultMaxConnections = 10000;
    // Unset: the default, or what the file limit allows if that is less.
    std::optional<size_t> maxConnections;
    size_t maxConnectionsPerAddress = 256;
    std::string tlsCert;
    std::string tlsKey;
    bool logStatus = false;
    bool help = false;
    bool version = false;

    // Fills `out` from the arguments; on a bad argument returns false with
    // the reason in `error`. A demo account given as a bare NAME takes its
    // password from --demo-password-file when that is given, else from the
    // environment variable VELMORA_SIM_DEMO_PASSWORD; both keep it out of
    // the process list.
    static bool Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error);
    static std::string DefaultDbPath();
    static std::string HelpText();
};
