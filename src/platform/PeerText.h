#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text a peer (the counter, the quote engine) sent, made fit to show. A
// peer's message can be of any length and may carry control characters:
// a few megabytes in one label freeze the window that lays it out, and a
// right-to-left override turns the rest of a line around.
namespace PeerText {

inline constexpr std::size_t kMaxChars = 512;

// The UTF-8 text without control characters (U+0000–U+001F, U+007F,
// U+0080–U+009F) and without the direction controls U+202A–U+202E and
// U+2066–U+2069, then cut to kMaxChars characters: a longer text keeps
// its first kMaxChars - 1 and ends in "…".
std::string Shown(std::string_view utf8);

} // namespace PeerText
