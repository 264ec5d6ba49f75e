/*
 * Produces the newest price bars of a security, oldest first: today's come from its recorded
 * minutes, earlier ones are drawn from a seed. The draw runs backwards from the previous close,
 * each bar's open becoming the close of the bar before it, and the list is then reversed, so
 * history ends exactly at that close. Build sends periods 5 and 6 through Grouped, which merges
 * daily bars, and the other valid ones straight to Bars. Nothing is kept between calls.
 */
#include "KlineBuilder.h"

#include "SeedMix.h"
#include "ShanghaiTime.h"

#include <algorithm>
#include <cmath>

namespace {

struct Shape {
    int minutes;  // bar length in trading minutes; 240 for days
    double sigma; // typical relative move of one bar
};

Shape ShapeOf(int period)
{
    switch (period) {
    case 7:
        return {1, 0.0015};
    case 0:
        return {5, 0.0035};
    case 3:
        return {60, 0.012};
    default:
        return {TradingSession::kMinutesPerDay, 0.02};
    }
}

// A price in mills put on the security's grid, never below one step.
int64_t OnGrid(double mills, int64_t tick)
{
    // With a step of 10, 12347 gives 1235 steps and so 12350; 4 would give none and is lifted to
    // 10.
    return std::max<int64_t>(1, std::llround(mills / static_cast<double>(tick))) * tick;
}

// Draws bar `index` (0 = the newest of the history) backwards from its close.
// The bar's open is the close of the bar before it.
class BackwardWalk {
public:
    BackwardWalk(const StockSnapshot& stock, uint64_t seed, int period, const Shape& shape)
        : m_stock(stock), m_seed(seed), m_period(period), m_shape(shape)
    {
    }

    KlineBar Next(int64_t close, uint64_t index) const
    {
        const std::string& key = m_stock.info.canonical;
        auto unit = [&](uint64_t salt) {
            // Sixteen salts per period keep the draws of different periods apart: period 3 uses 49
            // to 52, period 4 uses 65 to 68.
            return SeedMix::Unit(SeedMix::Of(m_seed, key, static_cast<uint64_t>(m_period) * 16 + salt, index));
        };
        const double sigma = m_shape.sigma;
        const double limit = m_stock.limitPercent / 100.0;
        // Far from the listing price, the walk leans back toward it.
        const double pull = 0.5 * sigma * std::log(static_cast<double>(close) / m_stock.info.basePriceMills);
        // A close at twice the base price with sigma 0.02 gives a pull of 0.5 * 0.02 * 0.693,
        // about 0.007. With a draw of 0.5 that is all of r, so the open is lower than the close
        // and the walk, going back in time, nears the base price.
        const double r = std::clamp((unit(1) * 2 - 1) * sigma * 1.7 + pull, -limit * 0.9, limit * 0.9);
        KlineBar bar;
        bar.close = close;
        const int64_t tick = m_stock.day.Tick();
        bar.open = OnGrid(close / (1 + r), tick);
        bar.high = OnGrid(std::max(bar.open, close) * (1 + unit(2) * sigma * 0.6), tick);
        bar.low = OnGrid(std::min(bar.open, close) * (1 - unit(3) * sigma * 0.6), tick);
        bar.volume = std::llround(m_stock.info.lotsPerSecond * 60.0 * m_shape.minutes * (0.3 + 0.4 * unit(4)));
        return bar;
    }

private:
    const StockSnapshot& m_stock;
    uint64_t m_seed;
    int m_period;
    Shape m_shape;
};

int64_t PreviousTradingDay(int64_t day)
{
    do
        --day;
    while (!ShanghaiTime::IsWeekday(day));
    return day;
}

// Takes the bars from `from` up to but not including `to`, and needs at least one. Day and open
// stay those of the first bar; label and close end as the last one's.
KlineBar Merge(const std::vector<KlineBar>& bars, size_t from, size_t to)
{
    KlineBar out = bars[from];
    for (size_t i = from + 1; i < to; ++i) {
        out.high = std::max(out.high, bars[i].high);
        out.low = std::min(out.low, bars[i].low);
        out.close = bars[i].close;
        out.volume += bars[i].volume;
        out.label = bars[i].label;
    }
    return out;
}

// Today's bars of `minutes` trading minutes each, oldest first.
std::vector<KlineBar> TodayBars(const StockSnapshot& stock, int minutes)
{
    std::vector<KlineBar> out;
    const auto& recorded = stock.day.Minutes();
    if (recorded.empty())
        return out;
    const std::string date = ShanghaiTime::DateText(stock.day.Day());
    if (minutes == TradingSession::kMinutesPerDay) {
        out.push_back({date, stock.day.Day(), stock.day.Open(), stock.day.High(), stock.day.Low(), stock.day.Last(),
                       stock.day.Volume()});
        return out;
    }
    // The last bar may be unfinished: 7 minutes in fives give minutes 0 to 4 and 5 to 6, yet its
    // label is the end of minute 9.
    for (size_t start = 0; start < recorded.size(); start += minutes) {
        const size_t end = std::min(recorded.size(), start + minutes);
        KlineBar bar{"", stock.day.Day(), recorded[start].open, recorded[start].high, recorded[start].low, recorded[end - 1].close, 0};
        for (size_t i = start; i < end; ++i) {
            bar.high = std::max(bar.high, recorded[i].high);
            bar.low = std::min(bar.low, recorded[i].low);
            bar.volume += recorded[i].volume;
        }
        bar.label = date + " " + TradingSession::MinuteEndLabel(static_cast<int>(start) + minutes - 1);
        out.push_back(bar);
    }
    return out;
}

// `count` bars of the shape before today, oldest first, the newest ending
// at the previous close.
std::vector<KlineBar> HistoryBars(const StockSnapshot& stock, uint64_t seed, int period, const Shape& shape,
                                  size_t count)
{
    std::vector<KlineBar> out;
    out.reserve(count);
    const BackwardWalk walk(stock, seed, period, shape);
    const int perDay = TradingSession::kMinutesPerDay / shape.minutes;
    int64_t day = stock.day.Day();
    int64_t close = stock.day.PreClose();
    for (size_t i = 0; i < count; ++i) {
        // Slots count down from the day's last bar. At 60 minutes perDay is 4, so i from 0 to 4
        // gives 3, 2, 1, 0, 3, and each 3 moves to an earlier day.
        const int slot = perDay - 1 - static_cast<int>(i % perDay);
        if (slot == perDay - 1)
            day = PreviousTradingDay(day);
        KlineBar bar = walk.Next(close, i);
        bar.day = day;
        bar.label = ShanghaiTime::DateText(day);
        if (perDay > 1)
            bar.label += " " + TradingSession::MinuteEndLabel((slot + 1) * shape.minutes - 1);
        close = bar.open;
        out.push_back(bar);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<KlineBar> Bars(const StockSnapshot& stock, uint64_t seed, int period, size_t count)
{
    const Shape shape = ShapeOf(period);
    std::vector<KlineBar> today = TodayBars(stock, shape.minutes);
    if (today.size() > count)
        today.erase(today.begin(), today.end() - static_cast<std::ptrdiff_t>(count));
    std::vector<KlineBar> out = HistoryBars(stock, seed, period, shape, count - today.size());
    out.insert(out.end(), today.begin(), today.end());
    return out;
}

// Weeks (Monday to Friday) or months made of daily bars.
std::vector<KlineBar> Grouped(const StockSnapshot& stock, uint64_t seed, bool byMonth, size_t count)
{
    const size_t daysPer = byMonth ? 23 : 5;
    // One group more than asked for, so an incomplete oldest one can be dropped; 23 is the most
    // weekdays a month can hold.
    const std::vector<KlineBar> days = Bars(stock, seed, 4, (count + 1) * daysPer);
    // Days 4 to 10 give 1 and day 11 gives 2; if day 0 is a Thursday, as 1 January 1970 was, weeks
    // start on Monday.
    auto keyOf = [&](const KlineBar& bar) { return byMonth ? ShanghaiTime::MonthKey(bar.day) : (bar.day + 3) / 7; };
    std::vector<KlineBar> out;
    size_t start = 0;
    for (size_t i = 1; i <= days.size(); ++i) {
        // The size test comes first: at i == days.size() it closes the last group and keeps
        // days[i] from being read.
        if (i == days.size() || keyOf(days[i]) != keyOf(days[start])) {
            out.push_back(Merge(days, start, i));
            start = i;
        }
    }
    // The oldest group is usually cut short by where the days began.
    if (out.size() > count)
        out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(count));
    return out;
}

} // namespace

bool KlineBuilder::IsPeriod(int period)
{
    return period == 0 || (period >= 3 && period <= 7);
}

std::vector<KlineBar> KlineBuilder::Build(const StockSnapshot& stock, uint64_t seed, int period, int count)
{
    // A count below 1 must stop here, as a negative one would become huge when cast to size_t.
    if (!IsPeriod(period) || count < 1)
        return {};
    if (period == 5 || period == 6)
        return Grouped(stock, seed, period == 6, static_cast<size_t>(count));
    return Bars(stock, seed, period, static_cast<size_t>(count));
}
