/*
 * Pins down the start-up decisions that need no window: which arguments count as switches, what is
 * printed in place of a start, and which INI path is chosen. The switch tests run tables of
 * argument lists through functions whose answers depend on the list alone. The path test builds a
 * directory tree step by step, and each expectation relies on the files made before it, so its
 * order matters.
 */
#include "app/StartupRules.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

// The switch is one whole argument, matched exactly and at any position: {"x", "--auto", "y"}
// counts, while a different case, a single dash, an added value or a trailing space does not.
TEST(StartupRules, AutoSwitch)
{
    struct Case { std::vector<std::string> args; bool autoStart; };
    const Case cases[] = {
        {{}, false},
        {{"--auto"}, true},
        {{"x", "--auto", "y"}, true},
        {{"--AUTO"}, false},
        {{"-auto"}, false},
        {{"--auto=1"}, false},
        {{"--auto "}, false},
        {{"auto"}, false},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Brackets keep the argument borders visible in a failure message: "--auto " prints as
        // [--auto ], so the trailing space shows.
        for (const std::string& a : c.args)
            joined += "[" + a + "]";
        EXPECT_EQ(StartupRules::HasAutoSwitch(c.args), c.autoStart) << joined;
    }
}

TEST(StartupRules, HelpAndVersionSwitches)
{
    using StartupRules::PrintRequest;
    struct Case { std::vector<std::string> args; PrintRequest request; };
    // The first print switch in the list decides: "-V" before "--help" gives Version, the reverse
    // gives Usage. "--auto" is passed over without ending the search.
    const Case cases[] = {
        {{}, PrintRequest::None},
        {{"--help"}, PrintRequest::Usage},
        {{"-h"}, PrintRequest::Usage},
        {{"--version"}, PrintRequest::Version},
        {{"-V"}, PrintRequest::Version},
        {{"--auto", "--version"}, PrintRequest::Version},
        {{"-V", "--help"}, PrintRequest::Version},
        {{"--help", "-V"}, PrintRequest::Usage},
        // Anything else is ignored and starts the program.
        {{"--auto=1"}, PrintRequest::None},
        {{"--HELP"}, PrintRequest::None},
        {{"-v"}, PrintRequest::None},
        {{"--version=1"}, PrintRequest::None},
        {{"help"}, PrintRequest::None},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += "[" + a + "]";
        EXPECT_EQ(StartupRules::PrintRequestOf(c.args), c.request) << joined;
    }
    // The line is compared whole, with its closing newline.
    EXPECT_EQ(StartupRules::VersionLine(), "velmora 1.0.0\n");
    for (const char* option : {"--auto", "--help", "--version"})
        EXPECT_NE(StartupRules::UsageText().find(option), std::string::npos) << option;
}

TEST(StartupRules, IniPath)
{
    TempDir dir;
    const std::string config = dir.File("config");
    // A writable directory of the executable keeps the file beside it.
    EXPECT_EQ(StartupRules::IniPathFor(dir.Path(), config), dir.File("VelmoraStockAgent.ini"));
    // A directory the program cannot write (here: one that does not exist)
    // moves the file to the user's configuration directory.
    EXPECT_EQ(StartupRules::IniPathFor(dir.File("gone"), config),
              config + "/VelmoraStockAgent/VelmoraStockAgent.ini");

    // An installed copy's bin directory is never used, even when writable
    // (as /usr/bin is for root), unless an INI is already there.
    std::filesystem::create_directories(dir.File("usr/bin"));
    std::filesystem::create_directories(dir.File("usr/share/applications"));
    // This entry, reached from usr/bin through ../share/applications, is what marks the copy as
    // installed; usr/bin itself is writable here, so the first rule alone would keep the INI
    // there.
    WriteFileBytes(dir.File("usr/share/applications/velmora.desktop"), "[Desktop Entry]\n");
    EXPECT_EQ(StartupRules::IniPathFor(dir.File("usr/bin"), config),
              config + "/VelmoraStockAgent/VelmoraStockAgent.ini");
    // An empty file is enough, since its presence decides and not its content.
    WriteFileBytes(dir.File("usr/bin/VelmoraStockAgent.ini"), "");
    EXPECT_EQ(StartupRules::IniPathFor(dir.File("usr/bin"), config),
              dir.File("usr/bin/VelmoraStockAgent.ini"));

    setenv("XDG_CONFIG_HOME", "/somewhere/cfg", 1);
    EXPECT_EQ(StartupRules::UserConfigHome(), "/somewhere/cfg");
    // A relative value is treated like an unset one, and HOME is fixed so that the fallback has a
    // known result.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(StartupRules::UserConfigHome(), "/home/u/.config");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(StartupRules::UserConfigHome(), "/home/u/.config");
}
