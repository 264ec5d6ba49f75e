/*
 * Works out where the securities file lives and reads or replaces it through AtomicFile.
 */
#include "api/SecurityListCache.h"

#include "platform/AtomicFile.h"

#include <cstdlib>
#include <filesystem>

namespace SecurityListCache {

std::string Path()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache && *cache) {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        // Without a HOME the path becomes relative, "./.cache", to the working directory.
        base = std::string(home && *home ? home : ".") + "/.cache";
    }
    return base + "/VelmoraStockAgent/securities.json";
}

bool Load(const std::string& path, std::string& body)
{
    bool missing = false;
    return AtomicFile::Read(path, body, missing);
}

bool Save(const std::string& body)
{
    const std::filesystem::path path(Path());
    // With an error code, a directory that cannot be made raises no exception; the result comes
    // from Replace alone.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return AtomicFile::Replace(path.string(), body);
}

} // namespace SecurityListCache
