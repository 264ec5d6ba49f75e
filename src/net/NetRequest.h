#pragma once

#include <string>

// One HTTP request as a value: what HttpRequest takes, in one piece, so
// that it can be handed to another thread and kept there.
struct NetRequest {
    std::string url;
    bool isPost = false;
    // The form body of a POST; unused for a GET.
    std::string body;
    // One deadline for the whole request, counted from its start.
    int timeoutMs = 0;
    // Ask for a gzip-compressed answer and hand back the body decoded. Only
    // the list of securities asks: every other request keeps the headers
    // the services have always seen.
    bool acceptGzip = false;
};

// What HttpRequest hands back, as a value: the success flag, the body, the
// error text, whether the whole request went out (see HttpClient.h) and the
// HTTP status of the answer that ended it (0 when no answer came).
struct NetResult {
    bool ok = false;
    std::string body;
    std::string error;
    bool requestSent = false;
    int status = 0;
};
