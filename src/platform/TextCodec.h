#pragma once

#include <string>
#include <string_view>

// The core keeps text as UTF-8. Files and peers of the older Windows
// terminal speak GBK; these helpers tell the two apart and convert.
namespace TextCodec {

// True when the bytes form valid UTF-8 (plain ASCII included).
bool IsValidUtf8(std::string_view bytes);

// GBK bytes to UTF-8. Bytes that are not GBK become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK, through its superset GB18030: characters GBK lacks take
// their four-byte GB18030 form, so this program reads them back unchanged.
// Bytes that are not UTF-8 become "?".
std::string Utf8ToGbk(std::string_view utf8);

// The text as UTF-8: unchanged when already valid UTF-8, else read as GBK.
std::string ToUtf8(std::string_view bytes);

// Equal when only the case of ASCII letters differs; every other byte,
// double-byte characters included, must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text with ASCII capitals made small; every other byte unchanged. Two
// texts are EqualsIgnoringAsciiCase exactly when these are equal.
std::string LowerAscii(std::string_view text);

} // namespace TextCodec
