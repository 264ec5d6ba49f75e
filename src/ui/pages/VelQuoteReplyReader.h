#pragma once

#include "api/EngineApi.h"

#include <memory>
#include <string>
#include <vector>

// Reads the watchlist's quote replies on the network worker: a reply of
// thousands of codes takes longer to read than a frame lasts. A market
// that stands still answers the same bytes every second; those are not read
// again, and give the items of the last reading.
//
// Used on the worker's thread alone, one reply at a time (the watchlist's
// refresh is one request slot).
class VelQuoteReplyReader {
public:
    using Items = std::vector<EngineApi::QuoteItem>;

    // The items of body; null when it is no quote reply.
    std::shared_ptr<const Items> Read(const std::string& body);

private:
    std::string m_lastBody;
    std::shared_ptr<const Items> m_lastItems;
};
