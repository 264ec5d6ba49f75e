/*
 * Checks how IniFile finds values and how it changes a file, working on real files in a temporary
 * directory. A typical test lays down exact bytes, calls Read or Write, and compares the result
 * with exact bytes again, so an unwanted change in spacing, line ends or encoding shows up. Where
 * the outcome depends on permissions or mounts, the helpers prepare a child process, the call runs
 * there, and a string carries the outcome back for the parent to judge. Several tests also list
 * the directory afterwards, so that a temporary file left behind fails them.
 */
#include "platform/IniFile.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Input for ReadingRules, with a trap on nearly every line: blanks after a value, quotes that pair
// and quotes that do not, a second '=' inside a value, a repeated key. The [VelmoraStockAgent]
// section comes in two blocks with another section between, and that other header has blanks
// inside its brackets and different case.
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

// The set sorts the names, so a comparison does not depend on the order in which the directory
// lists them. The iterator leaves out "." and "..", so an empty directory gives an empty set.
std::set<std::string> Entries(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Root may write every file and directory, so a write that permissions
// have to stop runs as nobody; any other user is bound by them already.
bool BecomeBoundByPermissions()
{
    // An ordinary user changes nothing here, and the test then runs under that user's own ids.
    if (::geteuid() != 0)
        return true;
    // The order matters: setuid comes last because giving up root also gives up the right to
    // change groups. Clearing the supplementary groups keeps a group of root's from still granting
    // access. The process cannot go back, which is why this runs in a child.
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// Meant for files that exist already: without O_CREAT a missing one is a failure. The text goes
// out in a single write call because the kernel takes an id map in one piece, so a short write
// counts as failure instead of being continued.
bool WriteWhole(const char* path, const std::string& text)
{
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A user who is not root gets mounts of its own in a user namespace, where
// it keeps its own ids so that it may still create files.
bool EnterUserNamespace()
{
    // Both ids are read before unshare. Inside the new namespace, and until the maps are written,
    // the process would see the overflow id instead of its own.
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    // The kernel lets an unprivileged process write gid_map only after setgroups has been denied,
    // so that step precedes the maps. A map line reads inside id, outside id, count: for user 1000
    // it is "1000 1000 1", which maps that one id to itself.
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteWhole("/proc/self/setgroups", "deny")
           && WriteWhole("/proc/self/uid_map", uid + " " + uid + " 1")
           && WriteWhole("/proc/self/gid_map", gid + " " + gid + " 1");
}

// Mounts made here stay in this process and vanish with it.
bool EnterPrivateMounts()
{
    // The plain unshare works for a process with CAP_SYS_ADMIN; the user namespace is the second
    // try, for everyone else.
    if (::unshare(CLONE_NEWNS) != 0 && !EnterUserNamespace())
        return false;
    // A new mount namespace begins with copies of the old mounts, and these may still pass events
    // on to their peers. Making the whole tree private keeps later mounts from showing up outside
    // this process.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Writes zeros until the file system that holds path is full.
void FillFileSystem(const std::string& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, '\0');
    // A short write still returns more than 0 and the loop goes on, so it ends when not even one
    // more byte fits and write returns -1. A failed open skips the loop.
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

} // namespace

TEST(IniFile, ReadingRules)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    WriteFileBytes(path, kFile);

    struct Case { const char* section; const char* key; bool found; const char* value; };
    // Section and key match without regard to case. One pair of equal quotes is stripped and the
    // blanks inside it stay; a lone or mismatched quote is part of the value. Of two equal keys
    // the first wins, "Later" is found in the section's second block, and a comment line cannot be
    // read as a key.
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
        // The starting text tells an empty value that was read from a value never set: for
        // "Empty", Read has to replace "unset" with "".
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
    // If a lone CR did not end a line, this whole text would be one comment and no key would be
    // found. The last line has no end at all and must still be read.
    const std::string crOnly = "; cr\r[A]\rx=1\ry = two \r\r[B]\rx=3";
    // In "\r\n\r[B]" the CR LF ends z=3 and the lone CR after it is a blank line, so the header of
    // B still starts a line of its own.
    const std::string mixed = "[A]\r\nx=1\ny=2\rz=3\r\n\r[B]\nx=4";
    // The mark stands directly before the first header. Taken as part of that line it would hide
    // the section, and RememberUser with it.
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
    // Only digits at the very start count: "42abc" gives 42, while a sign or a blank in front
    // gives 0. A number too large for int stops at 2147483647 instead of wrapping around.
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
        // An empty text means that no file is created before the write.
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A replaced line keeps the key's spelling but loses its indentation, the blanks around '='
    // and its tail: "  apibase = old ; tail" becomes "apibase=new". A new key follows the
    // section's last key, so the blank line and "; about B" stay with section B. In the mixed file
    // "[S]\r\nk=1\nm=2\r[T]\r\n" the key j is added after m=2, whose line ends in CR, so j=3 ends
    // in CR too. If m=2 has no end, both lines get the file's first one.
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
        // Reading back shows that reader and writer mean the same line. With two keys k, Write
        // changes the first and Read returns the first, here "3".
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
    // A lone CR ends a line for the reader too, so it is refused like LF, even at the very end of
    // a value.
    EXPECT_FALSE(IniFile::Write(path, "S", "k", "x\r"));
    // A break in the section name would split the header over two lines and could open a different
    // section.
    EXPECT_FALSE(IniFile::Write(path, "S\n[T]", "k", "x"));
    EXPECT_EQ(ReadFileBytes(path), "[S]\nk=1\n");

    EXPECT_FALSE(IniFile::Write("", "S", "k", "v"));
    EXPECT_FALSE(IniFile::Write(dir.File("no-such-dir/a.ini"), "S", "k", "v"));
    // A path that cannot be read is not replaced by a file that lost its content.
    EXPECT_FALSE(IniFile::Write(dir.Path(), "S", "k", "v"));
}

// What this user may write decides how a write goes: a writable directory
// takes the atomic replace, a writable file in a directory that is not is
// rewritten in place, and a read-only file is never replaced behind its
// owner's back, not even through a writable directory.
TEST(IniFile, WriteAccessDecidesHowTheFileIsWritten)
{
    // fileMode is an int so that -1 can stand for "no file". sameFile says whether the inode must
    // stay the same, which tells a rewrite in place from a replacement.
    struct Case { const char* name; mode_t dirMode; int fileMode; bool written; bool sameFile; };
    const Case cases[] = {
        {"writable directory: replaced by a new file", 0777, 0666, true, false},
        {"unwritable directory, writable file: rewritten in place", 0555, 0666, true, true},
        {"read-only file in a writable directory: left alone", 0777, 0444, false, true},
        {"read-only file in an unwritable directory: left alone", 0555, 0444, false, true},
        {"no file in an unwritable directory: none created", 0555, -1, false, false},
    };
    const std::string before = "; kept\n[S]\nk=1\nj=2\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir top;
        // Whoever writes must reach the directory.
        std::filesystem::permissions(top.Path(), std::filesystem::perms(0755));
        const std::string dir = top.File("d");
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        const std::string path = dir + "/a.ini";
        struct stat old{};
        if (c.fileMode >= 0) {
            WriteFileBytes(path, before);
            ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.fileMode)), 0);
            ASSERT_EQ(::stat(path.c_str(), &old), 0);
        }
        // The directory gets its final mode after the file is in it; with 0555 set earlier, a user
        // other than root could not create the file.
        ASSERT_EQ(::chmod(dir.c_str(), c.dirMode), 0);

        const std::optional<std::string> outcome = RunInChild(BecomeBoundByPermissions, [&] {
            return std::string(IniFile::Write(path, "S", "k", "22") ? "written" : "refused");
        });
        ASSERT_TRUE(outcome) << "the write as a user bound by permissions did not run";
        EXPECT_EQ(*outcome, c.written ? "written" : "refused");
        if (c.fileMode < 0) {
            EXPECT_TRUE(Entries(dir).empty());
            continue;
        }
        // "22" is one byte longer than the old value, so a rewrite in place has to move the line
        // "j=2" as well and not just overwrite a character.
        EXPECT_EQ(ReadFileBytes(path), c.written ? "; kept\n[S]\nk=22\nj=2\n" : before);
        struct stat now{};
        ASSERT_EQ(::stat(path.c_str(), &now), 0);
        EXPECT_EQ(now.st_mode & 07777, static_cast<mode_t>(c.fileMode));
        // A replacement exists beside the old file until it is renamed over it, so the two cannot
        // share an inode number, and a changed number proves the replace.
        EXPECT_EQ(now.st_ino == old.st_ino, c.sameFile);
        EXPECT_EQ(Entries(dir), std::set<std::string>{"a.ini"});
    }
}

// A file mounted on its own, as a container mounts a settings file, cannot
// be renamed over, so it is rewritten in place; on a full disk that
// rewrite fails before it has changed a byte.
TEST(IniFile, FileMountedOnItsOwnIsRewrittenInPlace)
{
    // A trial run with an empty body: if the mounts cannot be set up, the test is skipped here
    // rather than failing in the cases below.
    if (!RunInChild(EnterPrivateMounts, [] { return std::string(); }))
        GTEST_SKIP() << "no private mount namespace on this machine (unshare(CLONE_NEWNS) needs CAP_SYS_ADMIN "
                        "or user namespaces), so no file can be mounted on its own";
    struct Case { const char* name; bool fullDisk; bool written; };
    const Case cases[] = {
        {"room on the disk: rewritten", false, true},
        {"full disk: refused with the old bytes kept", true, false},
    };
    const std::string before = "[S]\nk=1\n";
    // More pages than a full disk can give.
    const std::string value(5 * 4096, 'v');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string mounted = dir.File("VelmoraStockAgent.ini");
        // A bind mount of a file needs an existing file as its mount point. Outside the child this
        // empty one is what remains visible.
        WriteFileBytes(mounted, "");
        const std::string small = dir.File("small");
        std::filesystem::create_directory(small);
        const std::optional<std::string> outcome = RunInChild(EnterPrivateMounts, [&] {
            std::string source = dir.File("source.ini");
            if (c.fullDisk) {
                if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
                    return std::string("no tmpfs");
                source = small + "/source.ini";
            }
            // The source is written before the filler takes the remaining space; afterwards there
            // would be no room for it.
            WriteFileBytes(source, before);
            if (c.fullDisk)
                FillFileSystem(small + "/filler");
            // From here on a rename onto this path fails with EBUSY, because it is a mount point.
            if (::mount(source.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return std::string("no bind mount");
            const bool written = IniFile::Write(mounted, "S", "k", value);
            // The bytes are read inside the child, since a source on the tmpfs is gone once the
            // child's mounts vanish.
            return std::string(written ? "written:" : "refused:") + ReadFileBytes(source);
        });
        ASSERT_TRUE(outcome);
        const std::string expected = c.written ? "written:[S]\nk=" + value + "\n" : "refused:" + before;
        // Compared as a bool so that a failure prints a size and 60 characters instead of two
        // texts of some 20 KB.
        EXPECT_TRUE(*outcome == expected) << outcome->size() << " bytes: " << outcome->substr(0, 60);
        // The parent's view: a source.ini on the tmpfs was never visible here, while the one in
        // the plain directory stays.
        std::set<std::string> left = {"VelmoraStockAgent.ini", "small"};
        if (!c.fullDisk)
            left.insert("source.ini");
        EXPECT_EQ(Entries(dir.Path()), left);
    }
}

// Through a chain of links the write reaches the file at its end; each link
// stays a link, no temporary file is left beside link or target, and a
// dangling link gets its file created. A loop of links is refused.
TEST(IniFile, WritesThroughSymbolicLinks)
{
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir.File("real"));
    fs::create_directories(dir.File("links"));
    const std::string target = dir.File("real/VelmoraStockAgent.ini");
    const std::string middle = dir.File("links/middle.ini");
    const std::string path = dir.File("VelmoraStockAgent.ini");
    WriteFileBytes(target, "[S]\nk=1\n");
    // A mode unlike the usual default, so that a replacement which did not copy it would be
    // noticed.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // A relative link counts from the directory that holds it, here links/, not from the working
    // directory or from the link that led to it.
    fs::create_symlink("../real/VelmoraStockAgent.ini", middle);
    fs::create_symlink(middle, path);

    ASSERT_TRUE(IniFile::Write(path, "S", "k", "2"));
    // The second write goes through the links again, which would miss the target if the first had
    // put a plain file in place of a link.
    ASSERT_TRUE(IniFile::Write(path, "S", "j", "3"));
    EXPECT_EQ(ReadFileBytes(target), "[S]\nk=2\nj=3\n");
    EXPECT_EQ(fs::read_symlink(path), middle);
    EXPECT_EQ(fs::read_symlink(middle), "../real/VelmoraStockAgent.ini");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"VelmoraStockAgent.ini", "links", "real"}));
    EXPECT_EQ(Entries(dir.File("links")), std::set<std::string>{"middle.ini"});
    EXPECT_EQ(Entries(dir.File("real")), std::set<std::string>{"VelmoraStockAgent.ini"});
    std::string value;
    ASSERT_TRUE(IniFile::Read(path, "S", "j", value));
    EXPECT_EQ(value, "3");

    const std::string dangling = dir.File("links/dangling.ini");
    fs::create_symlink("../real/new.ini", dangling);
    ASSERT_TRUE(IniFile::Write(dangling, "S", "k", "v"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadFileBytes(dir.File("real/new.ini")), "[S]\nk=v\n");

    fs::create_symlink("loop-b.ini", dir.File("loop-a.ini"));
    fs::create_symlink("loop-a.ini", dir.File("loop-b.ini"));
    EXPECT_FALSE(IniFile::Write(dir.File("loop-a.ini"), "S", "k", "v"));
    EXPECT_TRUE(fs::is_symlink(dir.File("loop-a.ini")));
    EXPECT_TRUE(fs::is_symlink(dir.File("loop-b.ini")));
}

TEST(IniFile, LongValuesWhole)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    // The text is 9 bytes long, so the loop stops after 1112 copies, at 10008 bytes.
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
    // The odd pair cannot be converted, so it survives only if a write leaves untouched lines as
    // raw bytes instead of converting the file to UTF-8 and back.
    const std::string original = comment + "[VelmoraStockAgent]\n"
                                 "RememberUser=\xD5\xC5\xC8\xFD\n"       // 张三
                                 "Odd=\x81\x30\n"                       // not a GBK pair
                                 "Account=a\n";
    WriteFileBytes(path, original);

    std::string value;
    ASSERT_TRUE(IniFile::Read(path, "VelmoraStockAgent", "RememberUser", value));
    EXPECT_EQ(value, "\xE5\xBC\xA0\xE4\xB8\x89");                        // 张三 in UTF-8

    // The caller passes UTF-8 and the file receives GBK: these six bytes are stored as the four
    // bytes C0 EE CB C4.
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
    // These six bytes also fall into three pairs within the GBK ranges, so being readable as GBK
    // is not enough to treat a file as GBK.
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
    // Two MiB make a write last long enough for a kill to land inside it. Both values have the
    // same length, so a mix of the two is caught by its content, not its size.
    const std::string bigA(2 << 20, 'a');
    const std::string bigB(2 << 20, 'b');
    const std::string fileA = "[S]\nk=" + bigA + "\n";
    const std::string fileB = "[S]\nk=" + bigB + "\n";
    ASSERT_TRUE(IniFile::Write(path, "S", "k", bigA));

    // The kill comes after 2 ms in the first round and 1.5 ms later each time, up to 30.5 ms in
    // the last, so it hits different stages of a write.
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child loops until the signal ends it, so it never returns into the test framework.
        if (child == 0) {
            for (int i = 0;; ++i)
                IniFile::Write(path, "S", "k", (i % 2) ? bigA : bigB);
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1500));
        ::kill(child, SIGKILL);
        // The child is reaped before the file is read, so nothing is still writing during the
        // comparison.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == fileA || now == fileB) << "round " << round << ": " << now.size() << " bytes";
    }
}
