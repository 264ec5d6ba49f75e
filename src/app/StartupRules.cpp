/*
 * Answers start-up's questions from the command line, the environment and the file system, and
 * changes none of them. The argument functions expect the list without the program name and
 * compare whole arguments. For the settings, the caller passes UserConfigHome's result to
 * IniPathFor, which turns to it only when the program's own directory will not do.
 */
#include "app/StartupRules.h"

#include "BuildConfig.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* kProduct = "VelmoraStockAgent";
constexpr const char* kIniName = "VelmoraStockAgent.ini";

// An installed copy sits in <prefix>/bin beside <prefix>/share with our
// desktop entry. Its directory belongs to the package manager even when the
// user (root, say) may write it, so settings never go there.
bool IsInstalledCopy(const std::string& exeDir)
{
    // For /usr/bin this looks at /usr/share/applications/velmora.desktop; only the file's
    // existence counts, not its content.
    const std::string entry = exeDir + "/../share/applications/velmora.desktop";
    return ::access(entry.c_str(), F_OK) == 0;
}

} // namespace

namespace StartupRules {

bool HasAutoSwitch(const std::vector<std::string>& argsAfterProgram)
{
    return std::find(argsAfterProgram.begin(), argsAfterProgram.end(), "--auto")
           != argsAfterProgram.end();
}

PrintRequest PrintRequestOf(const std::vector<std::string>& argsAfterProgram)
{
    // The order of the arguments decides, not that of the tests: "-V --help" prints the version.
    for (const std::string& arg : argsAfterProgram) {
        if (arg == "--help" || arg == "-h")
            return PrintRequest::Usage;
        if (arg == "--version" || arg == "-V")
            return PrintRequest::Version;
    }
    return PrintRequest::None;
}

std::string UsageText()
{
    return "Usage: velmora [--auto]\n"
           "       velmora --help | --version\n"
           "Velmora股票交易终端: a stock-trading terminal for the China A-share market.\n"
           "\n"
           "  --auto         skip the login dialog and reuse the session of the last start\n"
           "  -h, --help     show this text and exit\n"
           "  -V, --version  show the version and exit\n"
           "\n"
           "Other arguments are ignored. Settings are kept in VelmoraStockAgent.ini, beside the\n"
           "program or in $XDG_CONFIG_HOME/VelmoraStockAgent/; see velmora(1).\n";
}

std::string VersionLine()
{
    return std::string("velmora ") + VELMORA_VERSION + "\n";
}

std::string IniPathFor(const std::string& exeDir, const std::string& configHome)
{
    const std::string beside = exeDir + "/" + kIniName;
    // Tested first, so a settings file already beside the program stays in use even where the
    // directory is read-only or belongs to an installed copy.
    if (::access(beside.c_str(), F_OK) == 0)
        return beside;
    // Being writable is not enough: root may write /usr/bin, yet an installed copy there still
    // gets the configuration directory.
    if (::access(exeDir.c_str(), W_OK) == 0 && !IsInstalledCopy(exeDir))
        return beside;
    return configHome + "/" + kProduct + "/" + kIniName;
}

std::string UserConfigHome()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over, as it would make the settings depend on the working
    // directory.
    if (configHome && configHome[0] == '/')
        return configHome;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

} // namespace StartupRules
