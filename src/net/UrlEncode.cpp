/*
 * Escapes text byte by byte in one pass, so a multi-byte character becomes several escapes.
 */
#include "net/UrlEncode.h"

std::string UrlEncode(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    // Unsigned keeps c >> 4 within 0 to 15; a negative char would index before kHex.
    for (unsigned char c : bytes) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                     || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: 0xE4 gives E, then 4.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}
