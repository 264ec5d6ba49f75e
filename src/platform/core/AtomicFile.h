#pragma once

#include <string>
#include <string_view>

// Whole-file replacement that a crash or a full disk cannot leave half done:
// the bytes go to a temporary file in the same directory, are flushed to
// disk, and the temporary file is renamed over the old one. Readers see the
// old file or the new one, never a mixture.
namespace AtomicFile {

// True when path now holds exactly bytes. An existing file keeps its
// permission bits; a new one is created 0600. An existing file this user
// may not write is left alone (false).
bool Replace(const std::string& path, std::string_view bytes);

// Reads the whole file. False on any error; a missing file sets missing.
bool Read(const std::string& path, std::string& bytes, bool& missing);

} // namespace AtomicFile
