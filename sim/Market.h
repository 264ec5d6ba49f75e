#pragma once

#include "SimClock.h"
#include "StockCode.h"
#include "StockDay.h"
#include "StockUniverse.h"
#include "TradingSession.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// A copy of one security's day, taken under the market's lock.
struct StockSnapshot {
    StockInfo info;
    int limitPercent = 10;
    StockDay day;
};

// The simulated market: every security anyone asked about, each with its day
// of prices. Securities come to life on first use, trade up to the present
// minute at once, and then move once a second on Tick(). A new trading day
// starts from the last price of the one before. Safe to call from any thread.
class Market {
public:
    Market(const SimClock& clock, TradingSession session, uint64_t seed);

    // Nullopt when the text is not a valid code.
    std::optional<StockSnapshot> Snapshot(std::string_view code);
    // One second of trading for every security, while the session is open.
    void Tick();

    // Remembers codes that quote requests asked for.
    void Subscribe(const StockCode& code);
    int SubscribedCount() const;

    const SimClock& Clock() const { return m_clock; }
    const TradingSession& Session() const { return m_session; }
    uint64_t Seed() const { return m_seed; }

private:
    StockDay& Current(const StockCode& code, const StockInfo& info);
    StockDay NewDay(const StockCode& code, const StockInfo& info, int64_t day, int64_t preClose) const;

    const SimClock& m_clock;
    TradingSession m_session;
    uint64_t m_seed;
    mutable std::mutex m_mutex;
    std::map<std::string, StockDay> m_days;
    std::set<std::string> m_subscribed;
};
