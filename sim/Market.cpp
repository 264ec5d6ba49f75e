/*
 * Keeps a day of prices for each security, made on first use and brought up to the present when it
 * is read or ticked. Snapshot() and Tick() both reach a day through Current(), which creates it,
 * rolls it over or catches it up. Current() takes no lock itself, so its callers must hold
 * m_mutex.
 */
#include "Market.h"

#include "SeedMix.h"

Market::Market(const SimClock& clock, TradingSession session, uint64_t seed)
    : m_clock(clock), m_session(session), m_seed(seed)
{
}

StockDay Market::NewDay(const StockCode& code, const StockInfo& info, int64_t day, int64_t preClose) const
{
    return StockDay(day, preClose, code.LimitPercent(), code.TickMills(), info.lotsPerSecond,
                    SeedMix::Of(m_seed, info.canonical, static_cast<uint64_t>(day)));
}

StockDay& Market::Current(const StockCode& code, const StockInfo& info)
{
    const int64_t now = m_clock.Now();
    const int64_t today = m_session.TradingDay(now);
    auto it = m_days.find(info.canonical);
    if (it == m_days.end()) {
        it = m_days.emplace(info.canonical, NewDay(code, info, today, info.basePriceMills)).first;
    } else if (it->second.Day() != today) {
        // Last() is read before the assignment replaces the old day, and becomes the new day's
        // previous close.
        it->second = NewDay(code, info, today, it->second.Last());
    }
    // A minute still running is left to the live ticks.
    const int minute = m_session.MinuteIndex(now);
    // In minute 5 of an open session CatchUp() gets 4, and Step() is given 5.
    it->second.CatchUp(m_session.IsOpen(now) ? minute - 1 : minute);
    return it->second;
}

std::optional<StockSnapshot> Market::Snapshot(std::string_view text)
{
    const auto code = StockCode::Parse(text);
    if (!code)
        return std::nullopt;
    const StockInfo info = StockUniverse::Lookup(*code);
    std::lock_guard lock(m_mutex);
    return StockSnapshot{info, code->LimitPercent(), Current(*code, info)};
}

void Market::Tick()
{
    const int64_t now = m_clock.Now();
    if (!m_session.IsOpen(now))
        return;
    const int minute = m_session.MinuteIndex(now);
    std::lock_guard lock(m_mutex);
    for (auto& [canonical, day] : m_days) {
        // The keys come from codes that have already parsed, so the result is used unchecked.
        const auto code = StockCode::Parse(canonical);
        Current(*code, StockUniverse::Lookup(*code)).Step(minute);
    }
}

void Market::Subscribe(const StockCode& code)
{
    std::lock_guard lock(m_mutex);
    m_subscribed.insert(code.Canonical());
}

int Market::SubscribedCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_subscribed.size());
}
