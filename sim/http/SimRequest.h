#pragma once

#include <chrono>
#include <string>

// One HTTP request as the routes see it, whichever library read it.
struct SimRequest {
    using Clock = std::chrono::steady_clock;

    std::string method;
    // The target up to its query, as sent (routes are plain ASCII paths).
    std::string path;
    // The request target exactly as sent: path and query, undecoded.
    std::string target;
    std::string body;
    // The client's IP address as text ("127.0.0.1", "::1").
    std::string client;
    // When its first byte came.
    Clock::time_point received;
    // The Accept-Encoding header, as sent; empty when there was none.
    std::string acceptEncoding = {};
};
