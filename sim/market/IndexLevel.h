#pragma once

#include "StockDay.h"

#include <cstdint>
#include <vector>

// The day of an index made from its members' days: at every moment its
// level is the base level times the mean of the members' prices, each over
// its own base price. Its minutes are the members' minutes put together
// (high from their highs, low from their lows), its volume and turnover
// are theirs together, and it has no book and no limits.
class IndexLevel {
public:
    struct Member {
        const StockDay* day;
        int64_t basePriceMills;
    };

    static constexpr int64_t kTickMills = 10; // a level moves in points of 0.01

    static StockDay Day(int64_t baseLevelMills, const std::vector<Member>& members);
};
