#include "platform/PeerText.h"

#include <algorithm>

namespace PeerText {

namespace {

constexpr char kEllipsis[] = "\u2026";

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte
// that starts none, which is then taken alone.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

bool IsDropped(std::string_view c)
{
    const auto byte = [&c](std::size_t i) { return static_cast<unsigned char>(c[i]); };
    if (c.size() == 1)
        return byte(0) < 0x20 || byte(0) == 0x7F;
    if (c.size() == 2)
        return byte(0) == 0xC2 && byte(1) <= 0x9F; // U+0080–U+009F
    if (c.size() == 3 && byte(0) == 0xE2) {
        return (byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE)  // U+202A–U+202E
               || (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9); // U+2066–U+2069
    }
    return false;
}

} // namespace

std::string Shown(std::string_view utf8)
{
    // A text no longer than the limit in bytes and without a byte that
    // starts anything dropped (a control, DEL, or the lead bytes of
    // U+0080–U+00BF and U+2000–U+2FFF) is shown as it came: the names and
    // codes of a quote reply are thousands.
    const bool nothingToDrop = utf8.size() <= kMaxChars && std::none_of(utf8.begin(), utf8.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || byte == 0xC2 || byte == 0xE2;
    });
    if (nothingToDrop)
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() < 4 * kMaxChars ? utf8.size() : 4 * kMaxChars);
    std::size_t kept = 0;
    std::size_t lastStart = 0; // where the last character kept begins in `out`
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
        if (i + length > utf8.size())
            length = 1;
        const std::string_view c = utf8.substr(i, length);
        i += length;
        if (IsDropped(c))
            continue;
        if (kept == kMaxChars) {
            out.resize(lastStart);
            out += kEllipsis;
            return out;
        }
        lastStart = out.size();
        out += c;
        ++kept;
    }
    return out;
}

} // namespace PeerText
