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
    int64_t basePriceMills; // on the code's price grid; an index's level at the start
    // Most lots a second of trading adds to the volume.
    int64_t lotsPerSecond;
};

// An index: its level is the mean of its members' prices, each taken
// against its base price, times the index's base level, so their walk
// moves it.
struct IndexInfo {
    StockInfo info;                   // lotsPerSecond: its members' together
    std::vector<std::string> members; // canonical codes of named securities
};

// The securities and indices the simulator knows by name: well-known
// A-shares of both exchanges, a few of Beijing, a few exchange-traded funds
// and the main indices of the three exchanges, whose members are the named
// shares of their market. Any other code of a share or a fund gets a
// made-up name and price derived from its digits, the same on every run;
// an index code is one only when named here.
class StockUniverse {
public:
    static StockInfo Lookup(const StockCode& code);
    // The shares and funds known by name.
    static const std::vector<StockInfo>& Known();
    static const std::vector<IndexInfo>& Indices();
    // The named index of an index code; nullptr when it names none.
    static const IndexInfo* FindIndex(const StockCode& code);
};
