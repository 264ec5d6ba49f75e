#pragma once

#include <string>

// One HTTP request as the routes see it, whichever library read it.
struct SimRequest {
    std::string method;
    // The path with its percent escapes decoded, without the query.
    std::string path;
    // The request target exactly as sent: path and query, undecoded.
    std::string target;
    std::string body;
};
