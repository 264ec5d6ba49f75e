#pragma once

#include "api/EngineApi.h"

#include <memory>
#include <string>
#include <vector>

// Reads the watchlist's quote replies on the network worker: a reply of
// thousands of codes takes longer to read than a frame lasts. A market
// that stands still answers the same bytes every second; those are not read
// again, and give the items of the last reading, marked as the same. The
// last body is kept here alone, not on the page as well.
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
    std::string m_lastBase;
    std::string m_lastBody;
    std::shared_ptr<const Items> m_lastItems;
};
