#pragma once

#include <string>

// The answer to one request. Both services answer JSON in UTF-8 only, so
// the body is all a route fills in besides the status, and the coding of a
// body it compressed for a client that asked for it.
struct SimResponse {
    static constexpr char kContentType[] = "application/json; charset=utf-8";

    int status = 200;
    std::string body;
    // For a 405: the methods the path takes, sent as Allow.
    std::string allow;
    // The Content-Encoding of the body ("gzip"); empty for a plain body.
    std::string contentEncoding = {};
};
