#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// The limits of both listeners, set here rather than left to a library: a
// long request line (one quote request carries a whole watchlist), a small
// body, a deep listen backlog (many terminals connect at once, each request
// on a connection of its own) and deadlines that no trickle of bytes can
// push back.
struct HttpLimits {
    // 20001 prefixed codes, comma-separated and percent-encoded, still fit.
    static constexpr size_t kMaxRequestLine = 256 * 1024;
    static constexpr size_t kMaxHeaders = 64 * 1024;
    static constexpr size_t kMaxBody = 64 * 1024;
    // A body over kMaxBody is still read to its end and dropped, so that the
    // client, still sending, gets its answer; one longer than this is not.
    static constexpr uint64_t kMaxDrain = 16 * 1024 * 1024;
    static constexpr int kBacklog = 1024;
    // Between requests, and for an answer to be taken.
    static constexpr std::chrono::seconds kIdle{10};
    // From a request's first byte.
    static constexpr std::chrono::seconds kHeaderDeadline{10};
    static constexpr std::chrono::seconds kBodyDeadline{30};
};
