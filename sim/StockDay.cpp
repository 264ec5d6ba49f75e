/*
 * Simulates one trading day of a share as a random walk between its price limits, gathered into
 * minute bars. CatchUp runs Step sixty times for each minute that has no bar yet; Step opens the
 * day on its first call, draws a move and books it in the day's figures and the bar. All draws
 * come from the one seeded generator, so adding or reordering a draw changes the rest of the day.
 */
#include "StockDay.h"

#include <algorithm>
#include <cmath>

StockDay::StockDay(int64_t day, int64_t preCloseCents, int limitPercent, int64_t lotsPerSecond, uint64_t seed)
    : m_day(day),
      m_preClose(preCloseCents),
      m_limitUp(LimitPrice(preCloseCents, limitPercent)),
      m_limitDown(std::max<int64_t>(1, LimitPrice(preCloseCents, -limitPercent))),
      m_lotsPerSecond(lotsPerSecond),
      m_rng(seed),
      m_open(preCloseCents),
      m_high(preCloseCents),
      m_low(preCloseCents),
      m_last(preCloseCents)
{
}

int64_t StockDay::LimitPrice(int64_t preCloseCents, int percent)
{
    // Adding 50 rounds to the nearest cent: 1052 at 10 percent gives 115770 / 100 = 1157, and at
    // -10 percent 947.
    return (preCloseCents * (100 + percent) + 50) / 100;
}

int64_t StockDay::Bid1() const
{
    return std::max(m_limitDown, m_last - 1);
}

int64_t StockDay::Ask1() const
{
    return std::min(m_limitUp, m_last + 1);
}

void StockDay::OpenIfNeeded()
{
    if (m_opened)
        return;
    m_opened = true;
    // The opening auction lands within about one percent of the previous close.
    const int64_t spread = std::max<int64_t>(1, m_preClose / 100);
    std::uniform_int_distribution<int64_t> gap(-spread, spread);
    m_open = std::clamp(m_preClose + gap(m_rng), m_limitDown, m_limitUp);
    // High and low restart at the open, so the previous close does not count as a traded price.
    m_high = m_low = m_last = m_open;
}

int64_t StockDay::DrawMove()
{
    // Distance from the previous close as a share of the limit band: the
    // further out, the likelier the way back.
    const double band = static_cast<double>(m_limitUp - m_preClose);
    const double dev = band > 0 ? std::clamp((m_last - m_preClose) / band, -1.0, 1.0) : 0.0;
    // The two chances add up to 0.6: even at the previous close, while at the upper limit up is 0
    // and down is 0.6.
    const double up = 0.3 * (1.0 - dev);
    const double down = 0.3 * (1.0 + dev);
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_rng);
    // Dear shares move by more than one cent a step.
    const int64_t size = std::max<int64_t>(1, std::llround(m_last * 0.0002));
    if (u < up)
        return size;
    if (u < up + down)
        return -size;
    return 0;
}

void StockDay::Step(int minute)
{
    OpenIfNeeded();
    m_last = std::clamp(m_last + DrawMove(), m_limitDown, m_limitUp);
    m_high = std::max(m_high, m_last);
    m_low = std::min(m_low, m_last);
    const int64_t lots = std::uniform_int_distribution<int64_t>(0, m_lotsPerSecond)(m_rng);
    m_volume += lots;

    // Minutes that were skipped get flat bars at the last close, so that the index equals the
    // minute. The first bar starts from m_open because m_last has already moved.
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
}

void StockDay::CatchUp(int minute)
{
    for (int m = static_cast<int>(m_minutes.size()); m <= minute; ++m) {
        for (int s = 0; s < 60; ++s)
            Step(m);
    }
}
