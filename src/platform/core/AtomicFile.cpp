/*
 * Replaces and reads whole files through POSIX calls. Replace writes a temporary file beside the
 * target, flushes it, renames it over the target and then syncs the directory; a failure before
 * the rename removes the temporary file and leaves the target as it was. Read collects the file in
 * blocks and tells a missing file from other errors.
 */
#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a.ini" gives "/", "conf/a.ini" gives "conf", and a bare "a.ini" gives "." above.
    return slash == 0 ? "/" : path.substr(0, slash);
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

} // namespace

namespace AtomicFile {

bool Replace(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return false;
    mode_t mode = 0600;
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0) {
        // The rename needs only the directory; a file this user may not
        // write must stay as its owner protected it.
        if (::access(path.c_str(), W_OK) != 0)
            return false;
        mode = old.st_mode & 07777;
    }

    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The flush must precede the rename, or a crash could leave the new name on incomplete data.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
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
        // After a failed read, bytes still holds what arrived before the error, so callers must
        // check the result.
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

} // namespace AtomicFile
