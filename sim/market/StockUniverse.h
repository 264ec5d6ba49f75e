#pragma once

#include "StockCode.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockInfo {
    std::string canonical;
    std::string name;
    // The upper-case initials of the name's pinyin, its Latin letters and
    // digits kept as they are ("浦发银行" PFYH, "沪深300ETF" HS300ETF), by
    // which a trader types a security in.
    std::string initials;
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
