#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One trade of the day: the walk's second of trading, or a trader's fill.
// Sixteen bytes, as the engine keeps hundreds for every security it holds:
// no A-share price comes near two million yuan, nor an order near two
// billion shares.
struct Trade {
    int32_t secondOfDay = 0; // Shanghai time
    int32_t price = 0;       // mills
    int32_t shares = 0;
    // 'B' for a trade at the ask or above (a buyer took it), 'S' at the bid
    // or below (a seller hit it), 0 between the two.
    char side = 0;

    // The side of a trade at `price` against the book it met (a price of 0
    // is an empty side).
    static char SideOf(int64_t price, int64_t bid1, int64_t ask1);
};
static_assert(sizeof(Trade) == 16);

// One security's latest trades of the day, oldest overwritten first. The
// tape holds as many as a ticks request may ask for and no more: a whole
// day is 14,400 seconds of trading, and the engine holds up to tens of
// thousands of securities.
class TradeTape {
public:
    static constexpr int kCapacity = 500;

    void Add(const Trade& trade);
    void Clear();
    // The last `count` trades (fewer when the tape holds fewer), newest first.
    std::vector<Trade> Latest(int count) const;

private:
    std::vector<Trade> m_ring;
    std::size_t m_next = 0; // where the next trade goes once the ring is full
};
