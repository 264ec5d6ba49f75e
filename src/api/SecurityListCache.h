#pragma once

#include <string>

// The engine's last list of securities, kept on disk for the next start, so
// that the search knows names and initials before the engine has answered.
// It lives in the user's cache directory: $XDG_CACHE_HOME/VelmoraStockAgent/
// (~/.cache/VelmoraStockAgent/ when XDG_CACHE_HOME is unset or empty).
namespace SecurityListCache {

std::string Path();
// The body as the engine sent it (decoded), from the file at path (Path(),
// found on the thread that may change the environment: another thread
// reading it meanwhile would race); false when there is none.
bool Load(const std::string& path, std::string& body);
// Replaces the file whole; false when it could not be written.
bool Save(const std::string& body);

} // namespace SecurityListCache
