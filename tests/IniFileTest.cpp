#include "platform/core/IniFile.h"

#include "support/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kFile =
    "; written by hand\n"
    "[VelmoraStockAgent]\n"
    "ApiBase = https://a.example/  \n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Lone=\"\n"
    "Mismatched=\"x'\n"
    "Empty=\n"
    "Eq=a=b\n"
    "\tTabbed\t=\tv\t\n"
    "Dup=first\n"
    "Dup=second\n"
    "# another comment\n"
    "\n"
    "[ velmorastockagentapp ]\n"
    "UiTheme=light\n"
    "[VelmoraStockAgent]\n"
    "Later=yes\n";

} // namespace

TEST(IniFile, ReadingRules)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    WriteFileBytes(path, kFile);

    struct Case { const char* section; const char* key; bool found; const char* value; };
    const Case cases[] = {
        {"VelmoraStockAgent", "ApiBase", true, "https://a.example/"},
        {"velmorastockagent", "APIBASE", true, "https://a.example/"},
        {"VelmoraStockAgent", "Quoted", true, "  spaced  "},
        {"VelmoraStockAgent", "Single", true, "x"},
        {"VelmoraStockAgent", "Lone", true, "\""},
        {"VelmoraStockAgent", "Mismatched", true, "\"x'"},
        {"VelmoraStockAgent", "Empty", true, ""},
        {"VelmoraStockAgent", "Eq", true, "a=b"},
        {"VelmoraStockAgent", "Tabbed", true, "v"},
        {"VelmoraStockAgent", "Dup", true, "first"},
        {"VelmoraStockAgent", "Later", true, "yes"},
        {"VelmoraStockAgentApp", "UiTheme", true, "light"},
        {"VelmoraStockAgentApp", "ApiBase", false, ""},
        {"Missing", "ApiBase", false, ""},
        {"VelmoraStockAgent", "; written by hand", false, ""},
        {"VelmoraStockAgent", "# another comment", false, ""},
    };
    for (const Case& c : cases) {
        std::string value = "unset";
        EXPECT_EQ(IniFile::Read(path, c.section, c.key, value), c.found) << c.section << "/" << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
        }
    }

    std::string value;
    EXPECT_FALSE(IniFile::Read(dir.File("missing.ini"), "VelmoraStockAgent", "ApiBase", value));
    EXPECT_FALSE(IniFile::Read("", "VelmoraStockAgent", "ApiBase", value));
}

// Windows ends a line at CR LF, LF or a lone CR, and a UTF-8 file may begin
// with a byte-order mark; every key of such files reads.
TEST(IniFile, ReadsEveryLineEndAndAByteOrderMark)
{
    const std::string crOnly = "; cr\r[A]\rx=1\ry = two \r\r[B]\rx=3";
    const std::string mixed = "[A]\r\nx=1\ny=2\rz=3\r\n\r[B]\nx=4";
    const std::string bom = "\xEF\xBB\xBF[VelmoraStockAgent]\r\nRememberUser=\xE5\xBC\xA0\xE4\xB8\x89\r\n"
                            "[VelmoraStockAgentApp]\r\nUiTheme=light\r\n";
    const std::string bomCr = "\xEF\xBB\xBF[A]\rx=1";
    struct Case { const std::string* file; const char* section; const char* key; bool found; const char* value; };
    const Case cases[] = {
        {&crOnly, "A", "x", true, "1"},
        {&crOnly, "A", "y", true, "two"},
        {&crOnly, "B", "x", true, "3"},
        {&crOnly, "A", "; cr", false, ""},
        {&mixed, "A", "x", true, "1"},
        {&mixed, "A", "y", true, "2"},
        {&mixed, "A", "z", true, "3"},
        {&mixed, "B", "x", true, "4"},
        {&bom, "VelmoraStockAgent", "RememberUser", true, "\xE5\xBC\xA0\xE4\xB8\x89"},
        {&bom, "VelmoraStockAgentApp", "UiTheme", true, "light"},
        {&bomCr, "A", "x", true, "1"},
    };
    TempDir dir;
    const std::string path = dir.File("a.ini");
    for (const Case& c : cases) {
        WriteFileBytes(path, *c.file);
        std::string value = "unset";
        EXPECT_EQ(IniFile::Read(path, c.section, c.key, value), c.found) << c.section << "/" << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
        }
    }
}

TEST(IniFile, LeadingInt)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"9730", 9730}, {"42abc", 42}, {"007", 7}, {"abc", 0}, {"", 0},
        {"-5", 0}, {"+5", 0}, {" 5", 0}, {"99999999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::LeadingInt(c.text), c.value) << c.text;
}

// Each write keeps every line it does not change, byte for byte.
TEST(IniFile, WritesKeepTheRestOfTheFile)
{
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"replace keeps key spelling and comments",
         "; c\n[S]\n  apibase = old ; tail\n; c2\nOther=1\n", "s", "ApiBase", "new",
         "; c\n[S]\napibase=new\n; c2\nOther=1\n"},
        {"new key after the section's last key, before its trailing blank and comment",
         "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "A", "z", "3",
         "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
        {"new key into an empty section", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
        {"missing section appended", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"missing file created", "", "S", "k", "v", "[S]\nk=v\n"},
        {"CRLF file stays CRLF", "[S]\r\nk=1\r\n", "S", "j", "2", "[S]\r\nk=1\r\nj=2\r\n"},
        {"replace in a CRLF file", "[S]\r\nk=1\r\n", "S", "k", "2", "[S]\r\nk=2\r\n"},
        {"empty value", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
        {"only the first duplicate changes", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        {"replace in a CR file", "[S]\rk=1\rj=2\r", "S", "k", "3", "[S]\rk=3\rj=2\r"},
        {"new key in a CR file", "[S]\rk=1\r[T]\rx=1\r", "S", "j", "2", "[S]\rk=1\rj=2\r[T]\rx=1\r"},
        {"section appended to a CR file whose last line has no end", "[A]\rx=1", "B", "k", "v",
         "[A]\rx=1\r\r[B]\rk=v\r"},
        {"mixed ends: a replaced line keeps its own", "[S]\r\nk=1\nm=2\r\n", "S", "k", "4", "[S]\r\nk=4\nm=2\r\n"},
        {"mixed ends: a new line takes the end of the line before it", "[S]\r\nk=1\nm=2\r[T]\r\n", "S", "j", "3",
         "[S]\r\nk=1\nm=2\rj=3\r[T]\r\n"},
        {"mixed ends: after a last line without one, the file's first end", "[S]\rk=1\nm=2", "S", "j", "3",
         "[S]\rk=1\nm=2\rj=3\r"},
        {"byte-order mark kept, first section's key replaced", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2",
         "\xEF\xBB\xBF[S]\nk=2\n"},
        {"byte-order mark kept, key added to the first section", "\xEF\xBB\xBF[S]\r\nk=1\r\n[T]\r\n", "s", "j",
         "\xE6\x9D\x8E", "\xEF\xBB\xBF[S]\r\nk=1\r\nj=\xE6\x9D\x8E\r\n[T]\r\n"},
        {"byte-order mark kept in a file of nothing else", "\xEF\xBB\xBF", "S", "k", "v", "\xEF\xBB\xBF[S]\nk=v\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.File("a.ini");
        if (!c.before.empty())
            WriteFileBytes(path, c.before);
        ASSERT_TRUE(IniFile::Write(path, c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ReadFileBytes(path), c.after) << c.name;
        std::string value;
        EXPECT_TRUE(IniFile::Read(path, c.section, c.key, value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(IniFile, WriteRefusals)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    WriteFileBytes(path, "[S]\nk=1\n");
    // A line break would let a value add keys of its own (Token=...).
    EXPECT_FALSE(IniFile::Write(path, "S", "k", "x\nToken=forged"));
    EXPECT_FALSE(IniFile::Write(path, "S", "k", "x\r"));
    EXPECT_FALSE(IniFile::Write(path, "S\n[T]", "k", "x"));
    EXPECT_EQ(ReadFileBytes(path), "[S]\nk=1\n");

    EXPECT_FALSE(IniFile::Write("", "S", "k", "v"));
    EXPECT_FALSE(IniFile::Write(dir.File("no-such-dir/a.ini"), "S", "k", "v"));
    // A path that cannot be read is not replaced by a file that lost its content.
    EXPECT_FALSE(IniFile::Write(dir.Path(), "S", "k", "v"));
}

// A file made read-only is not replaced behind its owner's back through
// the directory, which the writer can still write.
TEST(IniFile, ReadOnlyFileIsLeftAsItIs)
{
    TempDir dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const std::string path = dir.File("a.ini");
    WriteFileBytes(path, "[S]\nk=1\n");
    ::chmod(path.c_str(), 0444);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root may write any file; the writer has to be a user bound by
        // the file's permissions.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(IniFile::Write(path, "S", "k", "2") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFileBytes(path), "[S]\nk=1\n");
}

TEST(IniFile, LongValuesWhole)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    std::string codes;
    while (codes.size() < 10000)
        codes += "sh600000,";
    ASSERT_TRUE(IniFile::Write(path, "VelmoraStockAgent", "WatchCodes", codes));
    std::string value;
    ASSERT_TRUE(IniFile::Read(path, "VelmoraStockAgent", "WatchCodes", value));
    EXPECT_EQ(value.size(), codes.size());
    EXPECT_EQ(value, codes);
}

// A file of the Windows terminal is GBK; it must read right and stay GBK,
// with the lines a write does not touch unchanged byte for byte.
TEST(IniFile, GbkFileRoundTrip)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    const std::string comment = "; \xC5\xE4\xD6\xC3\n";                   // "; 配置" in GBK
    const std::string original = comment + "[VelmoraStockAgent]\n"
                                 "RememberUser=\xD5\xC5\xC8\xFD\n"       // 张三
                                 "Odd=\x81\x30\n"                       // not a GBK pair
                                 "Account=a\n";
    WriteFileBytes(path, original);

    std::string value;
    ASSERT_TRUE(IniFile::Read(path, "VelmoraStockAgent", "RememberUser", value));
    EXPECT_EQ(value, "\xE5\xBC\xA0\xE4\xB8\x89");                        // 张三 in UTF-8

    ASSERT_TRUE(IniFile::Write(path, "VelmoraStockAgent", "Account", "\xE6\x9D\x8E\xE5\x9B\x9B")); // 李四
    ASSERT_TRUE(IniFile::Write(path, "VelmoraStockAgentApp", "UiTheme", "light"));
    EXPECT_EQ(ReadFileBytes(path), comment + "[VelmoraStockAgent]\n"
                                             "RememberUser=\xD5\xC5\xC8\xFD\n"
                                             "Odd=\x81\x30\n"
                                             "Account=\xC0\xEE\xCB\xC4\n"
                                             "\n[VelmoraStockAgentApp]\nUiTheme=light\n");
    ASSERT_TRUE(IniFile::Read(path, "VelmoraStockAgent", "Account", value));
    EXPECT_EQ(value, "\xE6\x9D\x8E\xE5\x9B\x9B");
}

TEST(IniFile, Utf8FileStaysUtf8)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    WriteFileBytes(path, "[S]\nName=\xE5\xBC\xA0\xE4\xB8\x89\n");
    ASSERT_TRUE(IniFile::Write(path, "S", "Other", "\xE6\x9D\x8E"));
    EXPECT_EQ(ReadFileBytes(path), "[S]\nName=\xE5\xBC\xA0\xE4\xB8\x89\nOther=\xE6\x9D\x8E\n");
}

// A process killed at any moment of a write leaves the old file or the
// new one, whole: never a half-written or empty file.
TEST(IniFile, KilledWriterLeavesAWholeFile)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    const std::string bigA(2 << 20, 'a');
    const std::string bigB(2 << 20, 'b');
    const std::string fileA = "[S]\nk=" + bigA + "\n";
    const std::string fileB = "[S]\nk=" + bigB + "\n";
    ASSERT_TRUE(IniFile::Write(path, "S", "k", bigA));

    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                IniFile::Write(path, "S", "k", (i % 2) ? bigA : bigB);
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == fileA || now == fileB) << "round " << round << ": " << now.size() << " bytes";
    }
}
