#pragma once

#include <string>
#include <string_view>

// gzip (RFC 1952) for reply bodies a client asked to have compressed.
class Gzip {
public:
    static std::string Compress(std::string_view data);
    // Whether an Accept-Encoding header value takes gzip: the token in any
    // letter case, without a q of 0.
    static bool Accepted(std::string_view acceptEncoding);
};
