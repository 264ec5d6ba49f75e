#include "DemoPasswordFile.h"

#include "counter/Credentials.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ReadFirstLine(const std::string& path, std::string& line, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty()) {
        error = path + ": holds no password";
        return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// Writes a fresh password to a temporary file beside `path` and links it
// into place, which fails when `path` appeared meanwhile: a reader never
// sees the file before its password is in it, and the first of two writers
// wins. False only when the file could not be made at all.
bool Create(const std::string& path, std::string& error)
{
    const std::string fresh = Credentials::NewPassword();
    if (fresh.empty()) {
        error = "cannot make a random password";
        return false;
    }
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (!dir.empty() && !std::filesystem::exists(dir)) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bool made = ::fchmod(fd, 0600) == 0 && WriteAll(fd, fresh + "\n");
    made = ::close(fd) == 0 && made;
    made = made && (::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST);
    if (!made)
        error = path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return made;
}

} // namespace

bool DemoPasswordFile::ReadOrCreate(const std::string& path, std::string& password, std::string& error)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 && !Create(path, error))
        return false;
    return ReadFirstLine(path, password, error);
}
