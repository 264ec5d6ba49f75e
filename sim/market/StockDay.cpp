/*
 * Simulates one security's trading day as a seeded random walk inside its price limits. Step makes
 * one second of trading: it opens the day if needed, moves the price, draws a volume and folds
 * both into the totals and the minute bar. CatchUp repeats Step for whole minutes and puts the
 * trades on a tape. The walk draws from a single generator, so adding or reordering draws changes
 * every later price for a given seed. The book is computed on demand from the last price and the
 * step count, without touching that generator.
 */
#include "StockDay.h"

#include "SeedMix.h"
#include "TradingSession.h"

#include <algorithm>
#include <cmath>

StockDay::StockDay(int64_t day, int64_t preCloseMills, int limitPercent, int64_t tickMills, int64_t lotsPerSecond,
                   uint64_t seed)
    : m_day(day),
      m_preClose(preCloseMills),
      m_tick(tickMills),
      m_limitUp(LimitPrice(preCloseMills, limitPercent, tickMills)),
      m_limitDown(std::max(tickMills, LimitPrice(preCloseMills, -limitPercent, tickMills))),
      m_lotsPerSecond(lotsPerSecond),
      m_seed(seed),
      m_rng(seed),
      m_open(preCloseMills),
      m_high(preCloseMills),
      m_low(preCloseMills),
      m_last(preCloseMills)
{
}

// Builds a finished day from given bars, with no walk behind it. Limits of 0 mark it as having no
// book. Without bars the previous close stands in for the open, high, low and last. m_open reads
// m_opened, so m_opened must be declared before it.
StockDay::StockDay(int64_t day, int64_t preCloseMills, int64_t tickMills, int64_t openMills,
                   std::vector<MinuteBar> minutes, int64_t amountCents)
    : m_day(day),
      m_preClose(preCloseMills),
      m_tick(tickMills),
      m_limitUp(0),
      m_limitDown(0),
      m_lotsPerSecond(0),
      m_seed(0),
      m_opened(!minutes.empty()),
      m_open(m_opened ? openMills : preCloseMills),
      m_high(m_open),
      m_low(m_open),
      m_last(m_open),
      m_amount(amountCents),
      m_minutes(std::move(minutes))
{
    for (const MinuteBar& bar : m_minutes) {
        m_high = std::max(m_high, bar.high);
        m_low = std::min(m_low, bar.low);
        m_last = bar.close;
        m_volume += bar.volume;
    }
}

int64_t StockDay::LimitPrice(int64_t preCloseMills, int percent, int64_t tickMills)
{
    const int64_t grid = tickMills * 100;
    // Rounds half up to the tick: 10050 mills, 10 percent and a tick of 10 give (1105500 + 500) /
    // 1000 = 1106 steps, so 11060.
    return (preCloseMills * (100 + percent) + grid / 2) / grid * tickMills;
}

int64_t StockDay::BidPrice(int level) const
{
    // A day without limits is an index's, which nobody bids for.
    if (m_limitUp == 0 || m_last <= m_limitDown)
        return 0;
    // At the upper limit buyers queue at the limit itself; otherwise the best bid is one tick
    // under the last price. Levels that would fall below the lower limit come back as 0, which
    // Book leaves empty.
    const int64_t best = m_last >= m_limitUp ? m_limitUp : m_last - m_tick;
    const int64_t price = best - level * m_tick;
    return price >= m_limitDown ? price : 0;
}

int64_t StockDay::AskPrice(int level) const
{
    if (m_limitUp == 0 || m_last >= m_limitUp)
        return 0;
    const int64_t best = m_last <= m_limitDown ? m_limitDown : m_last + m_tick;
    const int64_t price = best + level * m_tick;
    return price <= m_limitUp ? price : 0;
}

// Whole lots, drawn afresh each second from the seed alone, so the book
// never disturbs the price walk. The queue at a limit is many times deeper.
int64_t StockDay::LevelVolume(bool ask, int level) const
{
    // The step count and a slot number, 0 to 4 for bids and 5 to 9 for asks, are the keys, so
    // asking twice within one step gives the same volumes.
    const double u = SeedMix::Unit(SeedMix::Of(m_seed, "book", static_cast<uint64_t>(m_steps),
                                               static_cast<uint64_t>((ask ? OrderBook::kLevels : 0) + level)));
    const bool queue = level == 0 && (ask ? m_last <= m_limitDown : m_last >= m_limitUp);
    const double most = static_cast<double>(m_lotsPerSecond) * (queue ? 60.0 : 4.0);
    // The added lot keeps a priced level from being empty: at 50 lots per second an ordinary level
    // holds 1 to 200 lots, a limit queue 1 to 3000.
    return (1 + static_cast<int64_t>(u * most)) * 100;
}

OrderBook StockDay::Book() const
{
    OrderBook book;
    for (int level = 0; level < OrderBook::kLevels; ++level) {
        if (const int64_t bid = BidPrice(level))
            book.bids[level] = {bid, LevelVolume(false, level)};
        if (const int64_t ask = AskPrice(level))
            book.asks[level] = {ask, LevelVolume(true, level)};
    }
    return book;
}

void StockDay::OpenIfNeeded()
{
    if (m_opened)
        return;
    m_opened = true;
    // The opening auction lands within about one percent of the previous close.
    const int64_t spread = std::max<int64_t>(1, m_preClose / 100 / m_tick);
    // Counted in ticks: a previous close of 10000 with a tick of 10 opens between 9900 and 10100.
    std::uniform_int_distribution<int64_t> gap(-spread, spread);
    m_open = std::clamp(m_preClose + gap(m_rng) * m_tick, m_limitDown, m_limitUp);
    m_high = m_low = m_last = m_open;
}

int64_t StockDay::DrawMove()
{
    // Distance from the previous close as a share of the limit band: the
    // further out, the likelier the way back.
    const double band = static_cast<double>(m_limitUp - m_preClose);
    const double dev = band > 0 ? std::clamp((m_last - m_preClose) / band, -1.0, 1.0) : 0.0;
    const double up = 0.3 * (1.0 - dev);
    const double down = 0.3 * (1.0 + dev);
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_rng);
    // Dear shares move by more than one step of the grid at a time.
    const int64_t size = std::max<int64_t>(1, std::llround(m_last * 0.0002 / m_tick)) * m_tick;
    // The chances of up and down add up to 0.6, so the price rests 40 percent of the time. Halfway
    // to the upper limit they are 0.15 and 0.45. At 200000 mills with a tick of 10 a move is 4
    // ticks, or 40 mills.
    if (u < up)
        return size;
    if (u < up + down)
        return -size;
    return 0;
}

Trade StockDay::Step(int minute)
{
    OpenIfNeeded();
    // Taken before the move, because the trade's side is judged against the book it met. The day
    // must be open by now, or these would be based on the previous close.
    const int64_t bid1 = Bid1(), ask1 = Ask1(), before = m_last;
    ++m_steps;
    m_last = std::clamp(m_last + DrawMove(), m_limitDown, m_limitUp);
    m_high = std::max(m_high, m_last);
    m_low = std::min(m_low, m_last);
    // The last price is the last trade's: a price that moved has traded.
    const int64_t drawn = std::uniform_int_distribution<int64_t>(0, m_lotsPerSecond)(m_rng);
    const int64_t lots = m_last != before ? std::max<int64_t>(drawn, 1) : drawn;
    m_volume += lots;
    m_amount += lots * 100 * m_last / 10; // 100 shares a lot, mills to cents

    // Minutes skipped since the last step get flat bars at the previous close, so a bar's index
    // stays equal to its minute. The minute must not be negative, as it indexes the vector below.
    while (static_cast<int>(m_minutes.size()) <= minute) {
        MinuteBar flat;
        flat.open = flat.high = flat.low = flat.close = m_minutes.empty() ? m_open : m_minutes.back().close;
        m_minutes.push_back(flat);
    }
    MinuteBar& bar = m_minutes[minute];
    bar.high = std::max(bar.high, m_last);
    bar.low = std::min(bar.low, m_last);
    bar.close = m_last;
    bar.volume += lots;
    bar.turnover += lots * m_last;
    // The second is left at 0 for the caller to fill in. A trade of 0 shares means nothing was
    // dealt, and callers keep it off the tape.
    return Trade{0, static_cast<int32_t>(m_last), static_cast<int32_t>(lots * 100), Trade::SideOf(m_last, bid1, ask1)};
}

void StockDay::CatchUp(int minute, TradeTape& tape)
{
    // Starts after the last minute that has a bar, so repeated calls add nothing twice, and a
    // minute begun by live ticks is not topped up. A minute of -1 does nothing on a fresh day.
    for (int m = static_cast<int>(m_minutes.size()); m <= minute; ++m) {
        for (int s = 0; s < 60; ++s) {
            Trade trade = Step(m);
            trade.secondOfDay = TradingSession::MinuteStartSecond(m) + s;
            if (trade.shares > 0)
                tape.Add(trade);
        }
    }
}
