#pragma once

#include "SimClock.h"
#include "StockCode.h"
#include "StockDay.h"
#include "StockUniverse.h"
#include "TradeTape.h"
#include "TradingSession.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A copy of one security's day, taken under the market's lock.
struct StockSnapshot {
    StockInfo info;
    // The daily limit; for an index, which has none, the bound its history
    // moves within.
    int limitPercent = 10;
    StockDay day;
};

// The simulated market: every security anyone asked about, each with its day
// of prices. Securities come to life on first use, trade up to the present
// minute at once, and then move once a second on Tick(). A new trading day
// starts from the last price of the one before. An index is worked out from
// its members whenever it is asked for, so it moves with them. Safe to call
// from any thread.
class Market {
public:
    static constexpr size_t kDefaultMaxCodes = 20000;

    // `maxCodes` bounds the securities quote requests may bring to life
    // (each holds its day minute by minute and its latest trades, some 30 KB).
    Market(const SimClock& clock, TradingSession session, uint64_t seed, size_t maxCodes = kDefaultMaxCodes);

    // Brings every code of one quote request to life at once (for an index,
    // its members), or none of them when those not held yet would take the
    // market past its limit.
    // The codes the counter trades are held whatever the limit, so every
    // order and position can always be priced.
    bool Admit(const std::vector<StockCode>& codes);
    size_t MaxCodes() const { return m_maxCodes; }

    // Nullopt when the text is no code of the market (an index code that
    // names no index included).
    std::optional<StockSnapshot> Snapshot(std::string_view code);
    // One second of trading for every security, while the session is open.
    void Tick();

    // The latest `count` trades of today, newest first: the walk's and the
    // fills recorded below. Nullopt for a text that is no code of the
    // market; none for an index, which nobody trades.
    std::optional<std::vector<Trade>> Trades(std::string_view code, int count);
    // Puts a trader's fill on the tape of a security the market holds, now,
    // on the side of the book it met.
    void RecordFill(const std::string& canonical, int64_t priceMills, int64_t shares);

    // Remembers codes that quote requests asked for.
    void Subscribe(const StockCode& code);
    int SubscribedCount() const;

    const SimClock& Clock() const { return m_clock; }
    const TradingSession& Session() const { return m_session; }
    uint64_t Seed() const { return m_seed; }

private:
    // A security's day and the trades it has made.
    struct Held {
        StockDay day;
        TradeTape tape;
    };

    Held& Current(const StockCode& code, const StockInfo& info);
    std::optional<StockSnapshot> IndexSnapshot(const StockCode& code);
    StockDay NewDay(const StockCode& code, const StockInfo& info, int64_t day, int64_t preClose) const;
    void CatchUp(Held& held, int64_t now) const;

    const SimClock& m_clock;
    TradingSession m_session;
    uint64_t m_seed;
    size_t m_maxCodes;
    mutable std::mutex m_mutex;
    std::map<std::string, Held> m_days;
    std::set<std::string> m_subscribed;
};
