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

// UTF-8 to GBK. Characters GBK lacks become "?".
std::string Utf8ToGbk(std::string_view utf8);

// The text as UTF-8: unchanged when already valid UTF-8, else read as GBK.
std::string ToUtf8(std::string_view bytes);

} // namespace TextCodec
