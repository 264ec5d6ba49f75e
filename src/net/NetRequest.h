#pragma once

#include <cstddef>
#include <string>

// The most body bytes a reply may bring (after any content decoding); past
// it the request ends at once with "reply too large". Lists can be long:
// the engine's quotes, K-line and intraday replies and the counter's
// account and order lists take the large limit. Every other reply is a
// few hundred bytes and takes the small one. A peer that never stops
// sending would otherwise grow the body until memory runs out.
inline constexpr std::size_t kReplyLimit = std::size_t(1) << 20;
inline constexpr std::size_t kListReplyLimit = std::size_t(64) << 20;

// One HTTP request as a value: what HttpRequest takes, in one piece, so
// that it can be handed to another thread and kept there.
struct NetRequest {
    std::string url;
    bool isPost = false;
    // The form body of a POST; unused for a GET.
    std::string body;
    // One deadline for the whole request, counted from its start.
    int timeoutMs = 0;
    std::size_t maxBodyBytes = kReplyLimit;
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

// `request` with the large limit of a list reply.
inline NetRequest WithListLimit(NetRequest request)
{
    request.maxBodyBytes = kListReplyLimit;
    return request;
}
