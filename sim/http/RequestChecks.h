#pragma once

#include <string>
#include <string_view>

// The checks of RFC 9112 that come before a request is routed, on text the
// parser cannot judge for us: the version on the request line (Beast takes
// only 1.0 and 1.1), the method and the transfer codings.
class RequestChecks {
public:
    struct Version {
        // 0, or 505 for a major version other than 1.
        int status = 0;
        // Where the minor digit of an HTTP/1.x above 1.1 stands in the line,
        // to be read as 1.1; npos when there is nothing to rewrite.
        size_t minorAt = std::string_view::npos;
    };

    // `line` is the request line without its CRLF. A line not of the form
    // "METHOD TARGET HTTP/d.d" is left for the parser to refuse.
    static Version CheckVersion(std::string_view line);
    // The methods of RFC 9110 and PATCH, exactly as written there.
    static bool KnownMethod(std::string_view method);
    // `codings` is every Transfer-Encoding field of a request, joined with
    // commas: 0 when the body is chunked and nothing else, 400 when the last
    // coding is not chunked (the body's length cannot be known), 501 for a
    // coding before it that the server does not decode.
    static int CheckTransferCodings(std::string_view codings);
};
