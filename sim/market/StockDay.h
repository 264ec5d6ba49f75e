#pragma once

#include "OrderBook.h"
#include "TradeTape.h"

#include <cstdint>
#include <random>
#include <vector>

struct MinuteBar {
    int64_t open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;   // lots
    int64_t turnover = 0; // mills x lots, for the average price
};

// One security through one trading day: prices in thousandths of a yuan
// (mills), moving one step a second as a random walk on the security's
// price grid (0.01 yuan for shares, 0.001 for funds) that is pulled back
// toward the previous close and never leaves the daily limit band.
class StockDay {
public:
    StockDay(int64_t day, int64_t preCloseMills, int limitPercent, int64_t tickMills, int64_t lotsPerSecond,
             uint64_t seed);
    // A day already traded, given whole, that does not move by itself: the
    // day of an index, made from its members' days. It has no book and no
    // price limits (both 0).
    StockDay(int64_t day, int64_t preCloseMills, int64_t tickMills, int64_t openMills, std::vector<MinuteBar> minutes,
             int64_t amountCents);

    // One second of trading in trading minute `minute` (0..239). Answers the
    // trade it made, without its time: no shares when none changed hands.
    Trade Step(int minute);
    // Trades every minute up to and including `minute` that has not been
    // traded yet, a full minute of steps each: the part of the day that went
    // by before the simulator looked at this security. Its trades go on
    // `tape`, each at its second of the session.
    void CatchUp(int minute, TradeTape& tape);

    int64_t Day() const { return m_day; }
    int64_t PreClose() const { return m_preClose; }
    int64_t Open() const { return m_open; }
    int64_t High() const { return m_high; }
    int64_t Low() const { return m_low; }
    int64_t Last() const { return m_last; }
    int64_t Volume() const { return m_volume; }
    // The day's turnover in cents.
    int64_t Amount() const { return m_amount; }
    int64_t Tick() const { return m_tick; }
    // The book around the last trade: bids one step of the grid below it and
    // down, asks one step above it and up, none beyond the day's limits. At
    // the upper limit buyers queue at the limit and nobody sells; at the
    // lower limit the reverse.
    OrderBook Book() const;
    // Best bid and ask; 0 when that side is empty.
    int64_t Bid1() const { return BidPrice(0); }
    int64_t Ask1() const { return AskPrice(0); }
    int64_t LimitUp() const { return m_limitUp; }
    int64_t LimitDown() const { return m_limitDown; }
    const std::vector<MinuteBar>& Minutes() const { return m_minutes; }

    // Limit prices as the exchanges round them: to the price grid, half up.
    static int64_t LimitPrice(int64_t preCloseMills, int percent, int64_t tickMills);

private:
    void OpenIfNeeded();
    int64_t DrawMove();
    int64_t BidPrice(int level) const;
    int64_t AskPrice(int level) const;
    int64_t LevelVolume(bool ask, int level) const;

    int64_t m_day;
    int64_t m_preClose;
    int64_t m_tick;
    int64_t m_limitUp;
    int64_t m_limitDown;
    int64_t m_lotsPerSecond;
    uint64_t m_seed;
    int64_t m_steps = 0;
    std::mt19937_64 m_rng;
    bool m_opened = false;
    int64_t m_open, m_high, m_low, m_last;
    int64_t m_volume = 0;
    int64_t m_amount = 0;
    std::vector<MinuteBar> m_minutes;
};
