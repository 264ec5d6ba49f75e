// The command line of velmora-sim.
#include "SimOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Drives one SimOptions object through a chain of parses. Reusing it is part of the check: every
// parse has to begin again from the defaults, or values of an earlier command line would show up
// in a later one.
TEST(SimOptions, DefaultsAndEveryOption)
{
    // The default database path is built from the data directory in the environment, so the test
    // sets the variable itself instead of depending on the machine it runs on.
    setenv("XDG_DATA_HOME", "/data", 1);
    SimOptions o;
    std::string error;
    ASSERT_TRUE(SimOptions::Parse({}, o, error)) << error;
    EXPECT_EQ(o.enginePort, 9730);
    EXPECT_EQ(o.counterPort, 9731);
    EXPECT_EQ(o.bind, "127.0.0.1");
    EXPECT_EQ(o.dbPath, "/data/VelmoraStockAgent/sim.db");
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.session, TradingSession::Mode::Always);
    EXPECT_TRUE(o.demoAccounts.empty());
    EXPECT_EQ(o.maxCodes, 20000u);
    EXPECT_EQ(o.listings, 5000u);
    EXPECT_EQ(o.hashThreads, 4u);
    EXPECT_EQ(o.tokenTtl, 43200);
    EXPECT_FALSE(o.maxConnections) << "the default, within the file limit";
    EXPECT_EQ(o.maxConnectionsPerAddress, 256u);
    EXPECT_TRUE(o.tlsCert.empty());
    EXPECT_FALSE(o.logStatus);

    // Mixes both spellings, "--name value" and "--name=value". The seed is the largest 64-bit
    // unsigned number, which a signed parse would refuse or wrap.
    ASSERT_TRUE(SimOptions::Parse({"--engine-port", "0", "--counter-port=19731", "--bind", "0.0.0.0", "--db=x.db",
                                   "--seed", "18446744073709551615", "--session", "exchange", "--demo-account",
                                   "demo:pa:ss", "--demo-account=two:2", "--max-codes", "1", "--hash-threads", "1"},
                                  o, error))
        << error;
    EXPECT_EQ(o.enginePort, 0);
    EXPECT_EQ(o.counterPort, 19731);
    EXPECT_EQ(o.bind, "0.0.0.0");
    EXPECT_EQ(o.dbPath, "x.db");
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.session, TradingSession::Mode::Exchange);
    // The option may be repeated and the accounts keep their order on the line. A name ends at the
    // first colon, so "demo:pa:ss" gives the password "pa:ss".
    ASSERT_EQ(o.demoAccounts.size(), 2u);
    EXPECT_EQ(o.demoAccounts[0].name, "demo");
    EXPECT_EQ(o.demoAccounts[0].password, "pa:ss");
    EXPECT_EQ(o.demoAccounts[1].name, "two");
    EXPECT_EQ(o.maxCodes, 1u);
    EXPECT_EQ(o.hashThreads, 1u);
    // Together with the refused values in BadArgumentsAreReported this pins both ends of a range:
    // 1000000 codes and 64 threads pass here, 1000001 and 65 fail there. For listings 0 is allowed
    // and 8000 is the last value accepted.
    ASSERT_TRUE(SimOptions::Parse({"--max-codes=1000000", "--hash-threads=64", "--token-ttl", "3", "--listings", "0"},
                                  o, error))
        << error;
    EXPECT_EQ(o.maxCodes, 1000000u);
    EXPECT_EQ(o.hashThreads, 64u);
    EXPECT_EQ(o.tokenTtl, 3);
    EXPECT_EQ(o.listings, 0u);
    // Certificate and key are given together because either one alone is an error.
    ASSERT_TRUE(SimOptions::Parse({"--max-connections", "50", "--max-connections-per-address=2", "--tls-cert",
                                   "c.pem", "--tls-key=k.pem", "--log-status"},
                                  o, error))
        << error;
    EXPECT_EQ(o.maxConnections, 50u);
    EXPECT_EQ(o.maxConnectionsPerAddress, 2u);
    EXPECT_EQ(o.tlsCert, "c.pem");
    EXPECT_EQ(o.tlsKey, "k.pem");
    EXPECT_TRUE(o.logStatus);
    ASSERT_TRUE(SimOptions::Parse({"--listings=8000"}, o, error)) << error;
    EXPECT_EQ(o.listings, 8000u);

    ASSERT_TRUE(SimOptions::Parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
    for (const char* version : {"--version", "-V"}) {
        ASSERT_TRUE(SimOptions::Parse({version}, o, error)) << version;
        EXPECT_TRUE(o.version) << version;
        // The help flag was set by the parse before the loop; it is false again because options do
        // not carry over.
        EXPECT_FALSE(o.help);
    }
    EXPECT_NE(SimOptions::HelpText().find("--demo-account NAME:PASSWORD"), std::string::npos);

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    // With XDG_DATA_HOME gone the path falls back to .local/share under HOME.
    ASSERT_TRUE(SimOptions::Parse({}, o, error));
    EXPECT_EQ(o.dbPath, "/home/u/.local/share/VelmoraStockAgent/sim.db");
}

TEST(SimOptions, ADemoPasswordCanComeFromTheEnvironment)
{
    SimOptions o;
    std::string error;
    // A value inherited from the shell running the tests would supply the password and hide the
    // error expected next.
    unsetenv("VELMORA_SIM_DEMO_PASSWORD");
    EXPECT_FALSE(SimOptions::Parse({"--demo-account", "demo"}, o, error));
    EXPECT_NE(error.find("empty password"), std::string::npos) << error;
    setenv("VELMORA_SIM_DEMO_PASSWORD", "from-env", 1);
    ASSERT_TRUE(SimOptions::Parse({"--demo-account", "demo"}, o, error)) << error;
    EXPECT_EQ(o.demoAccounts.at(0).password, "from-env");
    EXPECT_FALSE(o.demoAccounts.at(0).passwordFromFile);

    // The file wins over the environment for every bare name, wherever it
    // stands on the line; a NAME:PASSWORD keeps its own.
    ASSERT_TRUE(SimOptions::Parse({"--demo-account", "demo", "--demo-account=two:pw", "--demo-password-file", "p"},
                                  o, error))
        << error;
    EXPECT_EQ(o.demoPasswordFile, "p");
    ASSERT_EQ(o.demoAccounts.size(), 2u);
    // Parse only marks the account and leaves its password empty; filling it from the file is left
    // to whoever reads the options.
    EXPECT_TRUE(o.demoAccounts[0].passwordFromFile);
    EXPECT_EQ(o.demoAccounts[0].password, "");
    EXPECT_FALSE(o.demoAccounts[1].passwordFromFile);
    EXPECT_EQ(o.demoAccounts[1].password, "pw");
    // Without the variable the file option alone must satisfy a bare name, here with the option
    // standing before the account.
    unsetenv("VELMORA_SIM_DEMO_PASSWORD");
    ASSERT_TRUE(SimOptions::Parse({"--demo-password-file=p", "--demo-account", "demo"}, o, error)) << error;
    EXPECT_TRUE(o.demoAccounts.at(0).passwordFromFile);
}

// Each entry is a whole command line that must fail and leave a message. Besides values out of
// range they cover a missing value, an empty one, an unknown option, a stray word, a value given
// to a plain flag, and half of the certificate and key pair.
TEST(SimOptions, BadArgumentsAreReported)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--engine-port", "65536"}, {"--counter-port", "-1"}, {"--engine-port", "12ab"}, {"--engine-port"},
        {"--session", "sometimes"}, {"--seed", "x"},          {"--seed", ""},            {"--demo-account", ":pw"},
        {"--demo-account", "u:"},   {"--db", ""},             {"--bind="},               {"--verbose"},
        {"9730"},                   {"--max-codes", "0"},     {"--max-codes", "1000001"}, {"--max-codes", "-5"},
        {"--max-codes", "2e4"},       {"--hash-threads", "0"},   {"--hash-threads", "65"},  {"--hash-threads", "x"},
        {"--token-ttl", "0"},         {"--token-ttl", "-5"},     {"--token-ttl", "315360001"},
        {"--demo-password-file="}, {"--demo-password-file"},
        {"--max-connections", "0"}, {"--max-connections-per-address", "x"},
        {"--tls-cert", "c.pem"},    {"--tls-key", "k.pem"},     {"--tls-cert", ""},        {"--log-status=yes"},
        {"--listings", "8001"},      {"--listings", "-1"},      {"--listings="},
    };
    for (const auto& args : cases) {
        // Names the failing command line in the output; the second word is added only where there
        // is one, since some entries consist of the option alone.
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        SimOptions o;
        std::string error;
        EXPECT_FALSE(SimOptions::Parse(args, o, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
