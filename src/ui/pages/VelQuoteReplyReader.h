#pragma once

#include "api/EngineApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Reads the watchlist's quote replies on the network worker: a reply of
// thousands of codes takes longer to read than a frame lasts. A market
// that stands still answers the same bytes every second; those are not read
// again, and give the items of the last reading, marked as the same.
//
// The last body is known by a 128-bit digest of its bytes, not kept: at
// 2000 codes a body is a megabyte, and a copy of it, with the new body
// beside it while the two were compared, stayed in the worker's heap. Two
// different bodies share a digest by a chance too small to weigh.
//
// Used on the worker's thread alone, one reply at a time (the watchlist's
// refresh is one request slot).
class VelQuoteReplyReader {
public:
    using Items = std::vector<EngineApi::QuoteItem>;
    struct Reading {
        // Null when the body is no quote reply.
        std::shared_ptr<const Items> items;
        // The body is the last one read, from the same engine address.
        bool same = false;
    };

    // The items of body, which came from the engine at `base`.
    Reading Read(const std::string& base, const std::string& body);

private:
    struct Digest {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool operator==(const Digest&) const = default;
    };
    static Digest DigestOf(const std::string& body);

    std::string m_lastBase;
    Digest m_lastDigest;
    std::shared_ptr<const Items> m_lastItems;
};
