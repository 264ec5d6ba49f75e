#pragma once

#include "SimRequest.h"
#include "SimResponse.h"

#include <string>

// One line on standard error per request: client address, service, method,
// path, for the counter the account name, status and the time from the
// request's first byte to its answer. The counter's query strings and
// bodies are never written, since they carry passwords and tokens.
class RequestLog {
public:
    static void Write(const std::string& service, const SimRequest& request, const SimResponse& response,
                      bool withQuery);
    // Control characters and bytes that could fake a second line become "?".
    static std::string Clean(const std::string& text);
};
