/*
 * Compresses a body in memory with zlib and reads from an Accept-Encoding header whether the
 * client takes gzip.
 */
#include "Gzip.h"

#include "HeaderText.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "q=0", "q=0.0", "q=0.000": the client refuses the coding.
bool IsZeroWeight(std::string_view parameter)
{
    parameter = TrimHeaderBlanks(parameter);
    // At least one character must follow "q=", since front() below needs a text that is not empty.
    if (parameter.size() < 3 || std::tolower(static_cast<unsigned char>(parameter[0])) != 'q' || parameter[1] != '=')
        return false;
    parameter.remove_prefix(2);
    return parameter.find_first_not_of("0.") == std::string_view::npos && parameter.front() == '0';
}

} // namespace

std::string Gzip::Compress(std::string_view data)
{
    z_stream stream{};
    // 15 window bits, plus 16 for the gzip wrapper instead of zlib's.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound needs the initialised stream. It gives the most the output can take, so one
    // deflate call with Z_FINISH has room to finish.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked only after deflateEnd, so zlib's memory is released before the throw too.
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

// Goes through the codings one by one: "br, gzip;q=0.5" is accepted at the second, "gzip;q=0" is
// not. "*" does not count as gzip, and an empty header gives false.
bool Gzip::Accepted(std::string_view acceptEncoding)
{
    while (!acceptEncoding.empty()) {
        const size_t comma = std::min(acceptEncoding.find(','), acceptEncoding.size());
        std::string_view coding = acceptEncoding.substr(0, comma);
        // The last coding has no comma after it; the min keeps remove_prefix within the text.
        acceptEncoding.remove_prefix(std::min(comma + 1, acceptEncoding.size()));
        const size_t semicolon = coding.find(';');
        const bool refused = semicolon != std::string_view::npos && IsZeroWeight(coding.substr(semicolon + 1));
        if (SameLetters(TrimHeaderBlanks(coding.substr(0, semicolon)), "gzip") && !refused)
            return true;
    }
    return false;
}
