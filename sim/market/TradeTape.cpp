/*
 * Decides which side took a trade, and keeps a security's latest trades in a ring that grows to
 * its capacity and then overwrites in place.
 */
#include "TradeTape.h"

#include <algorithm>

char Trade::SideOf(int64_t price, int64_t bid1, int64_t ask1)
{
    if (ask1 != 0 && price >= ask1)
        return 'B';
    if (bid1 != 0 && price <= bid1)
        return 'S';
    return 0;
}

void TradeTape::Add(const Trade& trade)
{
    if (m_ring.size() < kCapacity) {
        m_ring.push_back(trade);
        return;
    }
    // Once the ring is full, m_next marks the oldest trade, the one to give up.
    m_ring[m_next] = trade;
    m_next = (m_next + 1) % kCapacity;
}

void TradeTape::Clear()
{
    m_ring.clear();
    // Latest finds the newest trade from m_next, so a refilling ring must start at 0 again.
    m_next = 0;
}

std::vector<Trade> TradeTape::Latest(int count) const
{
    std::vector<Trade> latest;
    if (m_ring.empty())
        return latest;
    // A negative count is taken as 0.
    const size_t n = std::min(m_ring.size(), static_cast<size_t>(std::max(count, 0)));
    // Until the ring is full m_next is 0, and the newest is the last element.
    const size_t newest = (m_next + m_ring.size() - 1) % m_ring.size();
    latest.reserve(n);
    // Walks backwards with wrap-around: in a full ring with m_next at 3 it reads slots 2, 1, 0,
    // then 499.
    for (size_t i = 0; i < n; ++i)
        latest.push_back(m_ring[(newest + m_ring.size() - i) % m_ring.size()]);
    return latest;
}
