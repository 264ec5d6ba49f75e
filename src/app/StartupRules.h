#pragma once

#include <string>
#include <vector>

// The decisions start-up takes from its surroundings, kept apart from the
// windows so each can be checked on its own.
namespace StartupRules {

// True when one of the arguments after the program name is exactly "--auto".
bool HasAutoSwitch(const std::vector<std::string>& argsAfterProgram);

// What the command line asks to be printed instead of a start: the first
// argument that is exactly --help, -h, --version or -V decides. Every other
// argument stays ignored, so "--auto=1" or "-x" still starts the program.
enum class PrintRequest { None, Usage, Version };
PrintRequest PrintRequestOf(const std::vector<std::string>& argsAfterProgram);

// The usage text of --help and the line of --version ("velmora 1.0.0").
std::string UsageText();
std::string VersionLine();

// The INI file stays beside the executable when it is there already or
// that directory is writable (a portable copy, a build tree) and not an
// installed copy's <prefix>/bin (found by <prefix>/share/applications/
// velmora.desktop, which the package manager owns); otherwise
// it lives in the user's configuration directory, so settings are never
// lost because the program was installed somewhere read-only.
std::string IniPathFor(const std::string& exeDir, const std::string& configHome);

// $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute.
std::string UserConfigHome();

} // namespace StartupRules
