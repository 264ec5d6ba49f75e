#pragma once

#include <string>
#include <string_view>

// Our own private-profile INI functions. Reading follows the rules Windows
// applies to such files, so files written there read the same here:
// - "[name]" opens a section; "key=value" holds a value; other lines
//   (comments, blank lines) are kept but mean nothing;
// - section and key names compare without regard to ASCII case and the
//   first occurrence wins;
// - the value is the text after the first "=", blanks trimmed at both
//   ends, and one pair of enclosing '...' or "..." removed;
// - values have no length limit;
// - a line ends at "\r\n", "\n" or a lone "\r"; writes keep each line's
//   own end, and an added line takes the end of the line before it.
// The file is UTF-8, and a byte-order mark before its first line is kept. A
// file that is not valid UTF-8 came from the Windows terminal in GBK and is
// read as GBK and written back in GBK. Names and values passed in and out
// are UTF-8.
namespace IniFile {

// True and the value when the file holds the key; false when the file,
// the section or the key is missing.
bool Read(const std::string& path, std::string_view section, std::string_view key,
          std::string& value);

// Sets the key, creating the file, section or key when missing and keeping
// every other line byte for byte. The file is replaced atomically where its
// directory allows, else rewritten in place (AtomicFile::Replace). False
// when nothing was written: the file could not be read or replaced, or a
// name or the value holds a line break (which would add lines of its own).
bool Write(const std::string& path, std::string_view section, std::string_view key,
           std::string_view value);

// An integer value: its leading decimal digits, 0 when it does not start
// with a digit, INT_MAX when the digits overflow.
int LeadingInt(std::string_view value);

} // namespace IniFile
