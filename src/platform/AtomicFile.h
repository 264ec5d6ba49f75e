#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Whole-file replacement that a crash or a full disk cannot leave half done:
// the bytes go to a temporary file beside the file, are flushed to disk, and
// the temporary file is renamed over the old one. Readers see the old file or
// the new one, never a mixture.
//
// A symbolic link (or a chain of them) is followed to the file it names: the
// temporary file goes beside that file and the rename replaces it, so the
// link stays a link and its target gets the bytes.
//
// Two places allow no rename: a directory this user may not write, and a
// file mounted on its own (a container's bind-mounted settings file). There
// an existing file this user may write is rewritten in place and flushed to
// disk, as the Windows INI functions always do. That rewrite is not atomic,
// but space for the new bytes is reserved first, so a full disk fails it
// before any old byte is lost.
namespace AtomicFile {

// True when path now holds exactly bytes. An existing file keeps its
// permission bits; a new one is created 0600. An existing file this user
// may not write is left alone (false).
bool Replace(const std::string& path, std::string_view bytes);

// Reads the whole file. False on any error; a missing file sets missing.
bool Read(const std::string& path, std::string& bytes, bool& missing);

// Removes the temporary files that writers of path killed in the middle of
// Replace left behind: regular files in the directory of path's target named
// like its temporary files (the target's name, ".tmp-" and six letters or
// digits), last changed more than olderThan ago. Younger ones may belong to a
// writer at work and stay, as does every other file.
void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds olderThan);

} // namespace AtomicFile
