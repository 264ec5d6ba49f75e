#pragma once

#include <array>
#include <cstdint>

struct BookLevel {
    int64_t price = 0;  // mills; 0 for an empty level
    int64_t volume = 0; // shares; 0 for an empty level
};

// Five levels of depth a side, best first.
struct OrderBook {
    static constexpr int kLevels = 5;

    std::array<BookLevel, kLevels> bids;
    std::array<BookLevel, kLevels> asks;
};
