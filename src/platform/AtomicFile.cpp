#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp-";
// mkostemp turns these into as many letters and digits.
constexpr std::string_view kRandomPart = "XXXXXX";
// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file path names once symbolic links are followed; path itself when it
// is no link. A dangling link gives the missing file it points at, so a
// write creates that file. Empty for a loop of links.
std::string Target(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st{};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char link[PATH_MAX];
        ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<size_t>(n) == sizeof link)
            return {};
        std::string next(link, static_cast<size_t>(n));
        current = next.front() == '/' ? next : DirectoryOf(current) + "/" + next;
    }
    return {};
}

// Makes the rename itself durable.
void SyncDirectory(const std::string& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

enum class Outcome { Done, Failed, NoRename };

// Errors of creating a file beside the target that say the directory takes
// no new file from this user, rather than that the disk is in trouble.
bool DirectoryRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

Outcome ReplaceByRename(const std::string& target, mode_t mode, std::string_view bytes)
{
    std::string temp = target + std::string(kTemporarySuffix) + std::string(kRandomPart);
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return DirectoryRefuses(errno) ? Outcome::NoRename : Outcome::Failed;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        SyncDirectory(DirectoryOf(target));
        return Outcome::Done;
    }
    // A file that is a mount point of its own cannot be renamed over.
    const bool busy = ok && errno == EBUSY;
    ::unlink(temp.c_str());
    return busy ? Outcome::NoRename : Outcome::Failed;
}

// True unless the disk has no room to grow the file from oldSize to newSize.
// A file system that cannot reserve space at all is written all the same.
bool Reserve(int fd, off_t oldSize, off_t newSize)
{
    if (newSize <= oldSize)
        return true;
    const int error = ::posix_fallocate(fd, oldSize, newSize - oldSize);
    if (error != ENOSPC && error != EDQUOT && error != EFBIG)
        return true;
    // A reservation cut short may have grown the file.
    [[maybe_unused]] const int restored = ::ftruncate(fd, oldSize);
    return false;
}

// Space for the new length is reserved before the first byte is overwritten,
// so a full disk leaves the old bytes as they were.
bool RewriteInPlace(const std::string& target, std::string_view bytes)
{
    int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    const off_t size = static_cast<off_t>(bytes.size());
    bool ok = ::fstat(fd, &st) == 0 && Reserve(fd, st.st_size, size) && WriteAll(fd, bytes)
              && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool IsTemporaryName(std::string_view name, std::string_view target)
{
    if (name.size() != target.size() + kTemporarySuffix.size() + kRandomPart.size()
        || !name.starts_with(target) || name.substr(target.size(), kTemporarySuffix.size()) != kTemporarySuffix)
        return false;
    for (char c : name.substr(target.size() + kTemporarySuffix.size())) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

} // namespace

namespace AtomicFile {

bool Replace(const std::string& path, std::string_view bytes)
{
    const std::string target = Target(path);
    if (target.empty())
        return false;
    mode_t mode = 0600;
    bool exists = false;
    struct stat old{};
    if (::stat(target.c_str(), &old) == 0) {
        // The rename needs only the directory; a file this user may not
        // write must stay as its owner protected it.
        if (::access(target.c_str(), W_OK) != 0)
            return false;
        mode = old.st_mode & 07777;
        exists = true;
    }
    switch (ReplaceByRename(target, mode, bytes)) {
    case Outcome::Done:
        return true;
    case Outcome::NoRename:
        return exists && RewriteInPlace(target, bytes);
    case Outcome::Failed:
        break;
    }
    return false;
}

bool Read(const std::string& path, std::string& bytes, bool& missing)
{
    bytes.clear();
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    char buf[16384];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds olderThan)
{
    const std::string target = Target(path);
    if (target.empty())
        return;
    DIR* dir = ::opendir(DirectoryOf(target).c_str());
    if (!dir)
        return;
    const std::string targetName = NameOf(target);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, targetName))
            continue;
        struct stat st{};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (now - st.st_mtime > olderThan.count())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace AtomicFile
