#include "Market.h"

#include "IndexLevel.h"
#include "SeedMix.h"
#include "ShanghaiTime.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Runs work(0) .. work(count - 1) on up to eight threads.
template <typename Work>
void InParallel(size_t count, const Work& work)
{
    const size_t threads = std::min<size_t>({count, 8, std::max(1u, std::thread::hardware_concurrency())});
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++)
                work(i);
        });
    for (size_t i = next++; i < count; i = next++)
        work(i);
    for (std::thread& t : pool)
        t.join();
}

} // namespace

Market::Market(const SimClock& clock, TradingSession session, uint64_t seed, size_t maxCodes)
    : m_clock(clock), m_session(session), m_seed(seed), m_maxCodes(maxCodes)
{
}

StockDay Market::NewDay(const StockCode& code, const StockInfo& info, int64_t day, int64_t preClose) const
{
    return StockDay(day, preClose, code.LimitPercent(), code.TickMills(), info.lotsPerSecond,
                    SeedMix::Of(m_seed, info.canonical, static_cast<uint64_t>(day)));
}

Market::Held& Market::Current(const StockCode& code, const StockInfo& info)
{
    const int64_t now = m_clock.Now();
    const int64_t today = m_session.TradingDay(now);
    auto it = m_days.find(info.canonical);
    if (it == m_days.end()) {
        it = m_days.emplace(info.canonical, Held{NewDay(code, info, today, info.basePriceMills), {}}).first;
    } else if (it->second.day.Day() != today) {
        it->second.day = NewDay(code, info, today, it->second.day.Last());
        it->second.tape.Clear();
    }
    CatchUp(it->second, now);
    return it->second;
}

void Market::CatchUp(Held& held, int64_t now) const
{
    // A minute still running is left to the live ticks. Around the clock,
    // though, every hour before the morning open falls in the first
    // minute, and a security first asked for then would show no trade at
    // all (no volume, no intraday point) until the ticks came: its first
    // minute is traded at once.
    const int minute = m_session.MinuteIndex(now);
    int traded = m_session.IsOpen(now) ? minute - 1 : minute;
    if (m_session.GetMode() == TradingSession::Mode::Always)
        traded = std::max(traded, 0);
    held.day.CatchUp(traded, held.tape);
}

bool Market::Admit(const std::vector<StockCode>& asked)
{
    // An index holds nothing of its own: its members are what it needs.
    std::vector<StockCode> codes;
    for (const StockCode& code : asked) {
        if (!code.IsIndex()) {
            codes.push_back(code);
        } else if (const IndexInfo* index = StockUniverse::FindIndex(code)) {
            for (const std::string& member : index->members)
                codes.push_back(*StockCode::Parse(member));
        }
    }
    std::lock_guard lock(m_mutex);
    std::vector<const StockCode*> fresh;
    std::set<std::string> seen;
    for (const StockCode& code : codes) {
        const std::string canonical = code.Canonical();
        if (!m_days.count(canonical) && seen.insert(canonical).second)
            fresh.push_back(&code);
    }
    // The counter's codes may already have taken the market past its limit;
    // codes held are served all the same.
    if (!fresh.empty() && m_days.size() + fresh.size() > m_maxCodes)
        return false;
    // Trading a day up to now takes about a millisecond a security, so a
    // large watchlist seen for the first time is caught up on several threads.
    const int64_t now = m_clock.Now();
    const int64_t today = m_session.TradingDay(now);
    std::vector<std::optional<Held>> days(fresh.size());
    InParallel(fresh.size(), [&](size_t i) {
        const StockInfo info = StockUniverse::Lookup(*fresh[i]);
        days[i] = Held{NewDay(*fresh[i], info, today, info.basePriceMills), {}};
        CatchUp(*days[i], now);
    });
    for (size_t i = 0; i < fresh.size(); ++i)
        m_days.emplace(fresh[i]->Canonical(), std::move(*days[i]));
    return true;
}

std::optional<StockSnapshot> Market::Snapshot(std::string_view text)
{
    const auto code = StockCode::Parse(text);
    if (!code)
        return std::nullopt;
    if (code->IsIndex())
        return IndexSnapshot(*code);
    const StockInfo info = StockUniverse::Lookup(*code);
    std::lock_guard lock(m_mutex);
    return StockSnapshot{info, code->LimitPercent(), Current(*code, info).day};
}

std::optional<StockSnapshot> Market::IndexSnapshot(const StockCode& code)
{
    const IndexInfo* index = StockUniverse::FindIndex(code);
    if (!index)
        return std::nullopt;
    std::vector<IndexLevel::Member> members;
    std::lock_guard lock(m_mutex);
    for (const std::string& canonical : index->members) {
        const auto member = StockCode::Parse(canonical);
        const StockInfo info = StockUniverse::Lookup(*member);
        members.push_back({&Current(*member, info).day, info.basePriceMills});
    }
    // An index's history moves within the main boards' band.
    return StockSnapshot{index->info, 10, IndexLevel::Day(index->info.basePriceMills, members)};
}

void Market::Tick()
{
    const int64_t now = m_clock.Now();
    if (!m_session.IsOpen(now))
        return;
    const int minute = m_session.MinuteIndex(now);
    const int second = ShanghaiTime(now).SecondsOfDay();
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_days) {
        const auto code = StockCode::Parse(entry.first);
        Held& held = Current(*code, StockUniverse::Lookup(*code));
        Trade trade = held.day.Step(minute);
        trade.secondOfDay = second;
        if (trade.shares > 0)
            held.tape.Add(trade);
    }
}

std::optional<std::vector<Trade>> Market::Trades(std::string_view text, int count)
{
    const auto code = StockCode::Parse(text);
    if (!code)
        return std::nullopt;
    if (code->IsIndex()) {
        if (!StockUniverse::FindIndex(*code))
            return std::nullopt;
        return std::vector<Trade>{};
    }
    const StockInfo info = StockUniverse::Lookup(*code);
    std::lock_guard lock(m_mutex);
    return Current(*code, info).tape.Latest(count);
}

void Market::RecordFill(const std::string& canonical, int64_t priceMills, int64_t shares)
{
    const auto code = StockCode::Parse(canonical);
    if (!code || code->IsIndex())
        return;
    const StockInfo info = StockUniverse::Lookup(*code);
    const int32_t second = ShanghaiTime(m_clock.Now()).SecondsOfDay();
    std::lock_guard lock(m_mutex);
    Held& held = Current(*code, info);
    held.tape.Add({second, static_cast<int32_t>(priceMills), static_cast<int32_t>(shares),
                   Trade::SideOf(priceMills, held.day.Bid1(), held.day.Ask1())});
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
