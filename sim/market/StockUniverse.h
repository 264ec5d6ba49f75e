#pragma once

#include "StockCode.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockInfo {
    std::string canonical;
    std::string name;
    int64_t basePriceMills; // on the code's price grid
    // Most lots a second of trading adds to the volume.
    int64_t lotsPerSecond;
};

// The securities the simulator knows by name: well-known A-shares of both
// exchanges, a few of Beijing and a few exchange-traded funds. Any other
// valid code gets a made-up name and price derived from its digits, the
// same on every run.
class StockUniverse {
public:
    static StockInfo Lookup(const StockCode& code);
    static const std::vector<StockInfo>& Known();
};
