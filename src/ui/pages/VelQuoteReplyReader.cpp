#include "ui/pages/VelQuoteReplyReader.h"

// Inlined: the digest is taken on every tick, and the library is then a
// header alone, with nothing more for the program to load at start.
#define XXH_INLINE_ALL
#include <xxhash.h>

VelQuoteReplyReader::Digest VelQuoteReplyReader::DigestOf(const std::string& body)
{
    const XXH128_hash_t hash = XXH3_128bits(body.data(), body.size());
    return {hash.low64, hash.high64};
}

VelQuoteReplyReader::Reading VelQuoteReplyReader::Read(const std::string& base, const std::string& body)
{
    const Digest digest = DigestOf(body);
    if (m_lastItems && base == m_lastBase && digest == m_lastDigest)
        return {m_lastItems, true};
    // A watchlist answers as many items as last time, give or take a code:
    // one buffer of that size, not the doubling steps up to it, each left
    // behind in the worker's heap. The last items go first, so that the
    // two readings are never held at once.
    const size_t expected = m_lastItems ? m_lastItems->size() : 0;
    m_lastItems.reset();
    auto items = std::make_shared<Items>();
    items->reserve(expected);
    if (!EngineApi::ReadQuoteItems(body, *items))
        return {};
    m_lastBase = base;
    m_lastDigest = digest;
    m_lastItems = std::move(items);
    return {m_lastItems, false};
}
