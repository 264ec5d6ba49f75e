/*
 * Checks the settings store against real ini files in a temporary directory, comparing typed
 * reads, the exact bytes written, change announcements and the clean-up of leftover temporary
 * files. The store is one instance shared by the whole process, so its path and listeners outlast
 * a test; the tests that use it therefore point it at a path of their own before reading or
 * writing. Most then put known bytes in the file directly and read them back through the store, or
 * the other way round. One test needs no store and checks only how the theme word is judged.
 */
#include "session/ConfigStore.h"
#include "session/IniKeys.h"

#include "support/TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

TEST(ConfigStore, TypedReads)
{
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    WriteFileBytes(config.Path(), "[VelmoraStockAgent]\n"
                                  "QuotePort=9731\n"
                                  "Word=abc\n"
                                  "Digits=12ab\n"
                                  "Empty=\n"
                                  "Zero=0\n"
                                  "Two=2\n"
                                  "Yes=yes\n");

    // The fallbacks passed below are -7 and true, which a present but unreadable value does not
    // give: "abc" reads as 0 and false, while only the missing key yields -7 and true. Leading
    // digits count, so "12ab" is 12 and therefore true.
    struct Case { const char* key; int asInt; bool asBoolDefTrue; };
    const Case cases[] = {
        {"QuotePort", 9731, true}, {"Word", 0, false}, {"Digits", 12, true},
        {"Empty", 0, false},       {"Zero", 0, false}, {"Two", 2, true},
        {"Yes", 0, false},         {"Missing", -7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.GetInt("VelmoraStockAgent", c.key, -7), c.asInt) << c.key;
        EXPECT_EQ(config.GetBool("VelmoraStockAgent", c.key, true), c.asBoolDefTrue) << c.key;
    }
    // With the table's Missing row, which expects true, this shows that the caller's fallback
    // comes back and not a fixed answer.
    EXPECT_FALSE(config.GetBool("VelmoraStockAgent", "Missing", false));
    // A key present with nothing after the equals sign is not missing, so its empty text wins over
    // the fallback.
    EXPECT_EQ(config.GetString("VelmoraStockAgent", "Empty", "def"), "");
    EXPECT_EQ(config.GetString("VelmoraStockAgent", "Missing", "def"), "def");
    EXPECT_EQ(config.GetString("VelmoraStockAgent", "Missing"), "");
}

TEST(ConfigStore, WritesGoToTheFileAtOnce)
{
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    using namespace IniKeys;
    EXPECT_TRUE(config.SetString(kWatchCodes, "sh600000"));
    EXPECT_TRUE(config.SetInt(kLastSection, -3));
    EXPECT_TRUE(config.SetBool(kAutoRefresh, false));
    EXPECT_TRUE(config.SetBool(kGuest, true));
    // LastSection was written second but stands last: its key belongs to another section, which is
    // appended after a blank line, while the two later writes join the section already there.
    EXPECT_EQ(ReadFileBytes(config.Path()), "[VelmoraStockAgent]\n"
                                            "WatchCodes=sh600000\n"
                                            "AutoRefresh=0\n"
                                            "Guest=1\n"
                                            "\n[VelmoraStockAgentApp]\n"
                                            "LastSection=-3\n");

    // A change made by hand is seen by the next read.
    WriteFileBytes(config.Path(), "[VelmoraStockAgent]\nWatchCodes=sz000001\n");
    // The file was rewritten without going through the store, so a value remembered from the
    // SetString above would fail here.
    EXPECT_EQ(config.GetString(kWatchCodes), "sz000001");
}

TEST(ConfigStore, DeclaredKeysReadTheirFallbackWhenMissing)
{
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    WriteFileBytes(config.Path(), "[VelmoraStockAgent]\nQuotePort=9731x\nAutoRefresh=0\nEngineHost=\n");
    using namespace IniKeys;
    // The file holds "9731x": the leading digits are taken, and the declared fallback of 9730
    // stays unused.
    EXPECT_EQ(config.GetInt(kQuotePort), 9731);
    EXPECT_FALSE(config.GetBool(kAutoRefresh));
    EXPECT_EQ(config.GetString(kEngineHost), "");
    // From here on the keys are absent from the file, so each value is the fallback declared with
    // its key.
    EXPECT_TRUE(config.GetBool(kRememberMe));
    EXPECT_FALSE(config.GetBool(kConfirmOrders));
    EXPECT_EQ(config.GetInt(kLastSection), 0);
    EXPECT_EQ(config.GetString(kUiTheme), "dark");
    EXPECT_EQ(config.GetString(kWatchCodes), "sh600000,sz300905,sh688981");
    EXPECT_EQ(kQuotePort.FallbackNumber(), 9730);
}

TEST(IniKeys, OnlyTheWordLightChoosesTheLightTheme)
{
    // The whole word must match exactly: a capital, a space on either side or one extra letter is
    // enough to lose the light theme.
    struct Case { const char* word; bool light; };
    const Case cases[] = {
        {"light", true}, {"Light", false}, {"LIGHT", false}, {"light ", false},
        {" light", false}, {"dark", false}, {"", false}, {"lightx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniKeys::IsLightTheme(c.word), c.light) << "[" << c.word << "]";
}

TEST(ConfigStore, AnnouncesEachWriteOnceEvenWhenTheFileRefusesIt)
{
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    std::vector<std::string> heard;
    // The callback holds a reference to the local list, while the store lives on after the test,
    // so it has to be removed before the list goes.
    const int id = config.Listen([&](const std::string& section, const std::string& key, const std::string& value) {
        heard.push_back(section + "/" + key + "=" + value);
    });
    using namespace IniKeys;
    config.SetBool(kAutoRefresh, false);
    config.SetInt(kLastSection, 4);
    config.SetString(kUiTheme, "light");
    config.SetString(kAppSection, "GridColumns.quote", "1,2");
    config.SetPath(dir.File("missing-dir/VelmoraStockAgent.ini"));
    // The directory does not exist, so the write fails; the listener is still told, which is the
    // last entry expected below.
    EXPECT_FALSE(config.SetInt(kQuotePort, 9123));
    // Values arrive as the text written to the file, so false is heard as "0", in the order of the
    // calls.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "VelmoraStockAgent/AutoRefresh=0",
                         "VelmoraStockAgentApp/LastSection=4",
                         "VelmoraStockAgentApp/UiTheme=light",
                         "VelmoraStockAgentApp/GridColumns.quote=1,2",
                         "VelmoraStockAgent/QuotePort=9123",
                     }));

    config.StopListening(id);
    config.SetBool(kAutoRefresh, true);
    // A refused write is announced too, as the port showed, so the count staying at five is due to
    // the removed listener and not to the unwritable path.
    EXPECT_EQ(heard.size(), 5u);
}

TEST(ConfigStore, WithoutPathOrWritableFile)
{
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath("");
    EXPECT_EQ(config.GetString("S", "k", "def"), "def");
    EXPECT_EQ(config.GetInt("S", "k", 5), 5);
    EXPECT_TRUE(config.GetBool("S", "k", true));
    EXPECT_FALSE(config.SetString("S", "k", "v"));
    EXPECT_FALSE(config.SetInt("S", "k", 1));
    EXPECT_FALSE(config.SetBool("S", "k", true));

    TempDir dir;
    // Now a path is set but its directory is missing: the outcome is the same as with no path,
    // false for a write and the fallback for a read.
    config.SetPath(dir.File("missing-dir/VelmoraStockAgent.ini"));
    EXPECT_FALSE(config.SetString("S", "k", "v"));
    EXPECT_EQ(config.GetString("S", "k", "def"), "def");
}

namespace {

// Sets the last change of path (a link itself, not its target) age ago.
void SetAge(const std::string& path, std::chrono::seconds age)
{
    const auto then = std::chrono::system_clock::now() - age;
    const timespec when = {std::chrono::system_clock::to_time_t(then), 0};
    // The first entry is the access time and the second the modification time; both get the same
    // age.
    const timespec times[2] = {when, when};
    // A failed assertion leaves only this helper, so the calling test is marked failed but runs
    // on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace

// Start-up removes what killed writers left: files named like the store's
// own temporary files, once a minute old. A younger one may belong to a
// writer at work, and anything else named alike may be the user's.
TEST(ConfigStore, RemovesStaleTemporaryFilesOnly)
{
    namespace fs = std::filesystem;
    enum class Kind { File, Directory, Link };
    struct Case { const char* name; Kind kind; int ageSeconds; bool removed; };
    // The accepted ending is ".tmp-" and exactly six letters or digits: five, seven or an
    // underscore keep the file, as does a different case in the ini's name. The directory and the
    // link have fitting names and ages, so only their kind saves them.
    const Case cases[] = {
        {"VelmoraStockAgent.ini.tmp-a1B2c3", Kind::File, 120, true},
        {"VelmoraStockAgent.ini.tmp-ZZZZZZ", Kind::File, 30 * 86400, true},
        {"VelmoraStockAgent.ini.tmp-Q9q9Q9", Kind::File, 10, false},
        {"VelmoraStockAgent.ini.tmp-abc12", Kind::File, 120, false},
        {"VelmoraStockAgent.ini.tmp-abc1234", Kind::File, 120, false},
        {"VelmoraStockAgent.ini.tmp-ab_c12", Kind::File, 120, false},
        {"VelmoraStockAgent.ini.backup", Kind::File, 120, false},
        {"VelmoraStockAgent.ini.a1B2c3", Kind::File, 120, false},
        {"velmorastockagent.ini.tmp-a1B2c3", Kind::File, 120, false},
        {"Other.ini.tmp-a1B2c3", Kind::File, 120, false},
        {"VelmoraStockAgent.ini.tmp-d1R2c3", Kind::Directory, 120, false},
        {"VelmoraStockAgent.ini.tmp-l1N2k3", Kind::Link, 120, false},
    };
    TempDir dir;
    const std::string ini = dir.File("VelmoraStockAgent.ini");
    WriteFileBytes(ini, "[VelmoraStockAgent]\nQuotePort=9731\n");
    // Has contents of its own, so that a clean-up reaching through the link would show.
    const std::string linked = dir.File("linked-by-a-look-alike");
    WriteFileBytes(linked, "mine");
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        if (c.kind == Kind::File)
            WriteFileBytes(path, "left");
        else if (c.kind == Kind::Directory)
            fs::create_directory(path);
        else
            fs::create_symlink(linked, path);
        // Comes after creation, which stamps the current time; without it every entry would be too
        // young and the kept ones would prove nothing.
        SetAge(path, std::chrono::seconds(c.ageSeconds));
    }

    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(ini);
    config.RemoveStaleTemporaryFiles();
    // Looks at the entry itself; a plain exists would follow the link and report on its target.
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(dir.File(c.name))), !c.removed) << c.name;
    EXPECT_EQ(ReadFileBytes(linked), "mine");
    EXPECT_EQ(config.GetInt(IniKeys::kQuotePort), 9731);

    // Behind a link the writer's temporary files lie beside the target.
    fs::create_directory(dir.File("real"));
    // The ini's name becomes a link to this file, so the leftover to remove carries the target's
    // name and lies in the target's directory.
    const std::string target = dir.File("real/settings.ini");
    WriteFileBytes(target, "");
    WriteFileBytes(dir.File("real/settings.ini.tmp-x1Y2z3"), "left");
    SetAge(dir.File("real/settings.ini.tmp-x1Y2z3"), std::chrono::minutes(5));
    fs::remove(ini);
    fs::create_symlink(target, ini);
    config.RemoveStaleTemporaryFiles();
    EXPECT_FALSE(fs::exists(dir.File("real/settings.ini.tmp-x1Y2z3")));
    // The clean-up must leave the link in place, not remove it or put a regular file there.
    EXPECT_TRUE(fs::is_symlink(ini));
}
