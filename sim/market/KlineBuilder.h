#pragma once

#include "Market.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct KlineBar {
    std::string label;
    int64_t day = 0; // the Shanghai day number the bar belongs to
    int64_t open = 0, high = 0, low = 0, close = 0; // mills
    int64_t volume = 0;                             // lots
};

// K-line bars for one security. Today's bars come from the day's recorded
// minutes, so the last bar ends at the current price; older bars are drawn
// backwards from the previous close, the same for a given seed and day.
class KlineBuilder {
public:
    // Period codes of the quote engine: 0 five minutes, 3 sixty minutes,
    // 4 day, 5 week, 6 month, 7 one minute.
    static bool IsPeriod(int period);

    static std::vector<KlineBar> Build(const StockSnapshot& stock, uint64_t seed, int period, int count);
};
