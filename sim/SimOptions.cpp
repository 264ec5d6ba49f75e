/*
 * Turns the command line into a SimOptions, or into a one-line reason why it cannot. Parse()
 * starts from the defaults, walks the arguments once, and hands each value to a small parser that
 * writes its result only when the whole text is valid. Checks that involve more than one option
 * wait until the loop is over, because options may come in any order. The first error ends the
 * parse, and `out` then holds whatever was read before it.
 */
#include "SimOptions.h"

#include <charconv>
#include <cstdlib>

namespace {

// Every six-digit code of the three exchanges, and then some.
constexpr size_t kMostCodes = 1000000;
// Each password hash takes 64 MiB while it runs.
constexpr size_t kMostHashThreads = 64;
// Ten years: past it a token would as well never expire.
constexpr size_t kMostTokenTtl = 315360000;
// No process holds more descriptors than this by default (fs.nr_open).
constexpr size_t kMostConnections = 1048576;

bool ParsePort(const std::string& text, int& port)
{
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text, so "80x" fails, and so do an empty text and one
    // too large for an int. `port` keeps its old value on failure.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535)
        return false;
    port = value;
    return true;
}

// NAME:PASSWORD, or a bare NAME whose password is found once every option
// is read (FindBarePasswords).
bool ParseDemo(const std::string& text, DemoAccount& out, std::string& error)
{
    const size_t colon = text.find(':');
    // Without a colon `colon` is npos, and substr() then takes the whole text as the name.
    out.name = text.substr(0, colon);
    if (out.name.empty()) {
        error = "--demo-account needs NAME:PASSWORD";
        return false;
    }
    if (colon == std::string::npos)
        return true;
    // Only the first colon separates, so "ann:a:b" gives the name "ann" and the password "a:b"; a
    // name cannot hold a colon.
    out.password = text.substr(colon + 1);
    if (out.password.empty()) {
        error = "--demo-account " + out.name + ": empty password";
        return false;
    }
    return true;
}

// A count from 1 to `most`.
bool ParseCount(const std::string& text, size_t most, size_t& out)
{
    size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no minus sign for an unsigned type, so "-1" fails as not a number, while
    // "0" parses and is refused by the lower bound.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > most)
        return false;
    out = value;
    return true;
}

// Settles the accounts given without a password once all options are known, since
// --demo-password-file may come after the account that needs it. The file takes precedence over
// the environment variable, which is not consulted when a file is named.
bool FindBarePasswords(SimOptions& out, std::string& error)
{
    const char* env = std::getenv("VELMORA_SIM_DEMO_PASSWORD");
    for (DemoAccount& demo : out.demoAccounts) {
        // An empty password can only mean a bare NAME here, because ParseDemo() refuses "NAME:"
        // with nothing after the colon.
        if (!demo.password.empty())
            continue;
        if (!out.demoPasswordFile.empty()) {
            // The file is not opened during parsing. The account is only marked, and its password
            // is still empty when Parse() returns true.
            demo.passwordFromFile = true;
            continue;
        }
        // getenv() returns null for an unset variable, which a std::string must not be given;
        // unset and empty thus end in the same error.
        demo.password = env ? env : "";
        if (demo.password.empty()) {
            error = "--demo-account " + demo.name
                    + ": empty password (give NAME:PASSWORD, --demo-password-file or VELMORA_SIM_DEMO_PASSWORD)";
            return false;
        }
    }
    return true;
}

} // namespace

std::string SimOptions::DefaultDbPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A variable that is set but empty counts as unset. With neither variable usable the path is
    // relative to the working directory: ./.local/share/VelmoraStockAgent/sim.db.
    if (data && *data) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/VelmoraStockAgent/sim.db";
}

bool SimOptions::Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error)
{
    // Values left in `out` by an earlier call are dropped, so demo accounts do not pile up across
    // calls.
    out = SimOptions{};
    out.dbPath = DefaultDbPath();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Splits "--name=value" at the first equals sign, so the value may hold more of them:
        // "--db=a=b" gives "a=b". rfind() from position 0 tests only whether the argument begins
        // with the dashes.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            // Only a flag is set and parsing goes on, so a bad option later on the line still
            // makes Parse() return false.
            out.help = true;
            continue;
        }
        if (name == "--version" || name == "-V") {
            out.version = true;
            continue;
        }
        // This option takes no value: "--log-status=1" passes by here, is not in the table below
        // and ends as an unknown option.
        if (name == "--log-status" && !hasValue) {
            out.logStatus = true;
            continue;
        }
        // Every option that takes a value must be listed here as well as handled below. One that
        // is only handled is refused as unknown; one that is only listed falls through to the last
        // branch and is read as a demo account.
        static const char* const kWithValue[] = {"--engine-port",     "--counter-port",
                                                 "--bind",            "--db",
                                                 "--seed",            "--session",
                                                 "--demo-account",    "--demo-password-file",
                                                 "--max-codes",       "--hash-threads",
                                                 "--token-ttl",
                                                 "--max-connections", "--max-connections-per-address",
                                                 "--tls-cert",        "--tls-key",
                                                 "--listings"};
        bool known = false;
        for (const char* k : kWithValue)
            known = known || name == k;
        if (!known) {
            error = "unknown option: " + name;
            return false;
        }
        // "--db=" counts as having a value, an empty one, so it does not swallow the next argument
        // and is left to the option's own check.
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // The next argument is taken as it stands, even when it begins with dashes, and the
            // increment keeps the loop from reading it again as an option.
            value = args[++i];
        }
        if (name == "--engine-port" || name == "--counter-port") {
            // The conditional picks the field itself, by reference, so ParsePort() writes straight
            // into the chosen port.
            if (!ParsePort(value, name == "--engine-port" ? out.enginePort : out.counterPort)) {
                error = name + ": not a port number (0..65535): " + value;
                return false;
            }
        } else if (name == "--bind") {
            if (value.empty()) {
                error = "--bind needs an address";
                return false;
            }
            out.bind = value;
        } else if (name == "--db") {
            if (value.empty()) {
                error = "--db needs a path";
                return false;
            }
            out.dbPath = value;
        } else if (name == "--demo-password-file") {
            if (value.empty()) {
                error = "--demo-password-file needs a path";
                return false;
            }
            out.demoPasswordFile = value;
        } else if (name == "--seed") {
            uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // Any unsigned 64-bit number is accepted, 0 included; 18446744073709551616 is one too
            // many and fails with an out-of-range error.
            if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
                error = "--seed: not a number: " + value;
                return false;
            }
            out.seed = seed;
        } else if (name == "--max-codes") {
            if (!ParseCount(value, kMostCodes, out.maxCodes)) {
                error = "--max-codes: a number from 1 to " + std::to_string(kMostCodes) + ", not " + value;
                return false;
            }
        } else if (name == "--listings") {
            // Parsed here rather than by ParseCount(), which refuses 0: zero is a valid choice and
            // asks for no made-up securities.
            size_t listings = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), listings);
            if (ec != std::errc() || end != value.data() + value.size() || value.empty()
                || listings > SecurityListing::kMostMadeUp) {
                error = "--listings: a number from 0 to " + std::to_string(SecurityListing::kMostMadeUp) + ", not "
                        + value;
                return false;
            }
            out.listings = listings;
        } else if (name == "--hash-threads") {
            if (!ParseCount(value, kMostHashThreads, out.hashThreads)) {
                error = "--hash-threads: a number from 1 to " + std::to_string(kMostHashThreads) + ", not " + value;
                return false;
            }
        } else if (name == "--token-ttl") {
            size_t seconds = 0;
            if (!ParseCount(value, kMostTokenTtl, seconds)) {
                error = "--token-ttl: a number of seconds from 1 to " + std::to_string(kMostTokenTtl) + ", not " + value;
                return false;
            }
            // kMostTokenTtl has already bounded the value, so the change to a signed type cannot
            // alter it.
            out.tokenTtl = static_cast<int64_t>(seconds);
        } else if (name == "--max-connections" || name == "--max-connections-per-address") {
            size_t count = 0;
            if (!ParseCount(value, kMostConnections, count)) {
                error = name + ": a number from 1 to " + std::to_string(kMostConnections) + ", not " + value;
                return false;
            }
            // Both options share the range and the message, so the name matters only in choosing
            // the field.
            if (name == "--max-connections")
                out.maxConnections = count;
            else
                out.maxConnectionsPerAddress = count;
        } else if (name == "--tls-cert" || name == "--tls-key") {
            if (value.empty()) {
                error = name + " needs a file";
                return false;
            }
            (name == "--tls-cert" ? out.tlsCert : out.tlsKey) = value;
        } else if (name == "--session") {
            // The match is exact, so "Always" is refused.
            if (value == "always") {
                out.session = TradingSession::Mode::Always;
            } else if (value == "exchange") {
                out.session = TradingSession::Mode::Exchange;
            } else {
                error = "--session: always or exchange, not " + value;
                return false;
            }
        } else {
            // Only --demo-account is left at this point, as the table let no unknown name through
            // and the branches above took the others.
            DemoAccount demo;
            if (!ParseDemo(value, demo, error))
                return false;
            // Repeating this option adds another account, in the order given, whereas repeating
            // any other value option replaces the earlier value.
            out.demoAccounts.push_back(demo);
        }
    }
    // True when exactly one of the two is set: both mean TLS and neither means none, so those
    // cases pass.
    if (out.tlsCert.empty() != out.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return false;
    }
    return FindBarePasswords(out, error);
}

std::string SimOptions::HelpText()
{
    // The defaults and bounds are written out by hand here, not drawn from the constants Parse()
    // checks against, so a change to one of those needs the matching change in this text.
    return "Usage: velmora-sim [OPTION]...\n"
           "A paper-trading counter (柜台) and a quote engine (行情引擎) for the Velmora terminal,\n"
           "with a simulated A-share market.\n"
           "\n"
           "  --engine-port PORT     quote engine port (default 9730; 0 lets the system choose)\n"
           "  --counter-port PORT    counter port (default 9731; 0 lets the system choose)\n"
           "  --bind ADDRESS         address both listen on (default 127.0.0.1)\n"
           "  --db PATH              account database (default $XDG_DATA_HOME/VelmoraStockAgent/sim.db)\n"
           "  --seed N               seed of the price walk (default: a new one each run)\n"
           "  --session MODE         always: open around the clock (default);\n"
           "                         exchange: 09:30-11:30 and 13:00-15:00 Shanghai time, Monday to Friday\n"
           "  --max-codes N          most securities the quote engine keeps prices for (default 20000);\n"
           "                         a request that would take it past them is refused with HTTP 413\n"
           "  --listings N           made-up securities /api/securities lists beside the named ones\n"
           "                         (default 5000, at most 8000); the same on every run\n"
           "  --hash-threads N       logins checked at once (default 4, each takes 64 MiB); 64 more\n"
           "                         may wait, and past them a login is refused with HTTP 503\n"
           "  --token-ttl SECONDS    a login's token expires this long after it (default 43200); a\n"
           "                         counter request with an expired or unknown token is answered 401\n"
           "  --max-connections N    most connections open at once on each port (default 10000, within\n"
           "                         the file limit); past it a client is answered 503\n"
           "  --max-connections-per-address N\n"
           "                         most connections one client address may hold on a port (default 256)\n"
           "  --tls-cert FILE        serve both ports over TLS with this certificate chain (PEM) ...\n"
           "  --tls-key FILE         ... and this private key (PEM)\n"
           "  --log-status           log the engine's status polls too\n"
           "  --demo-account NAME:PASSWORD\n"
           "                         create that account, or set its password when it exists;\n"
           "                         a bare NAME takes the password from --demo-password-file,\n"
           "                         else from VELMORA_SIM_DEMO_PASSWORD; may be given more than once\n"
           "  --demo-password-file FILE\n"
           "                         the password of each bare NAME: read from FILE, or made at random\n"
           "                         and written to FILE (mode 0600) when there is none yet\n"
           "  -h, --help             show this text\n"
           "  -V, --version          show the version\n"
           "\n"
           "Once a listener is ready it prints \"velmora-sim: engine listening on HOST:PORT\" or\n"
           "\"velmora-sim: counter listening on HOST:PORT\" on standard output. Each request is logged\n"
           "to standard error, but for status polls. SIGINT or SIGTERM stops it.\n";
}
