/*
 * Turns raw bars or intraday points into a checked series that charts can index freely. Both
 * factories filter their input in one pass, count what they drop and push the rest in the order
 * received, so slots and averages share the indices of the kept bars. K-line averages are computed
 * afterwards from the kept closes, while intraday averages and session slots are filled in during
 * the pass.
 */
#include "ui/kit/KsChartSeries.h"

#include "api/PeerNumber.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

constexpr int kMorningOpen = 9 * 60 + 30;
constexpr int kMorningClose = 11 * 60 + 30;
constexpr int kAfternoonOpen = 13 * 60;
constexpr int kAfternoonClose = 15 * 60;

// No market has a price of ten million yuan; a bar with one would squash
// every other bar into one line.
bool IsPrice(double value)
{
    return std::isfinite(value) && value > 0 && value <= PeerNumber::kMaxPrice;
}

double Volume(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

bool HasThirdDecimal(double price)
{
    // The tolerance absorbs binary rounding and grows with the price: 1.23 gives about 123 cents
    // and passes as two decimals, while 1.234 gives 123.4, which is 0.4 from a whole cent.
    const double cents = price * 100;
    return std::abs(cents - std::round(cents)) > 1e-9 * std::max(1.0, std::abs(cents));
}

} // namespace

KsChartSeries KsChartSeries::KLine(std::vector<KsChartBar> bars, bool minuteLabels, int decimals)
{
    KsChartSeries series;
    series.m_decimals = decimals;
    series.m_kind = Kind::KLine;
    series.m_minuteLabels = minuteLabels;
    series.m_bars.reserve(bars.size());
    for (KsChartBar& bar : bars) {
        const bool drawable = IsPrice(bar.open) && IsPrice(bar.high) && IsPrice(bar.low) && IsPrice(bar.close)
            && bar.high >= bar.low;
        if (!drawable) {
            ++series.m_gaps;
            continue;
        }
        bar.volume = Volume(bar.volume);
        bar.avg = 0;
        for (double price : {bar.open, bar.high, bar.low, bar.close})
            if (HasThirdDecimal(price))
                series.m_decimals = 3;
        series.m_bars.push_back(std::move(bar));
    }

    const int n = series.Size();
    // Runs over kept bars only, so a dropped bar neither breaks an average nor counts towards its
    // period.
    for (size_t which = 0; which < kAveragePeriods.size(); ++which) {
        const int period = kAveragePeriods[which];
        std::vector<double>& average = series.m_averages[which];
        average.assign(n, std::numeric_limits<double>::quiet_NaN());
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            sum += series.m_bars[i].close;
            // Keeps sum to the last period closes without adding them up again: with period 5, bar
            // 5 adds close 5 and removes close 0, leaving closes 1 to 5. The first average lands
            // on bar 4.
            if (i >= period)
                sum -= series.m_bars[i - period].close;
            if (i >= period - 1)
                average[i] = sum / period;
        }
    }
    return series;
}

KsChartSeries KsChartSeries::Intraday(std::vector<KsChartBar> points, double preClose, int decimals)
{
    KsChartSeries series;
    series.m_decimals = decimals;
    series.m_kind = Kind::Intraday;
    series.m_minuteLabels = true;
    series.m_bars.reserve(points.size());
    series.m_slots.reserve(points.size());
    double priceVolume = 0;
    double volume = 0;
    double priceSum = 0;
    for (KsChartBar& point : points) {
        const double price = point.close;
        if (!IsPrice(price)) {
            ++series.m_gaps;
            continue;
        }
        point.open = point.high = point.low = price;
        point.volume = Volume(point.volume);
        // The sums also take in points that bring their own avg, so a later point without one
        // still gets a mean over all points so far: 100 at 10 and 300 at 11 give 4300 / 400 =
        // 10.75.
        priceVolume += price * point.volume;
        volume += point.volume;
        priceSum += price;
        // The current point is not yet in m_bars, hence Size() + 1 in the plain mean.
        if (!IsPrice(point.avg))
            point.avg = volume > 0 ? priceVolume / volume : priceSum / (series.Size() + 1);
        if (HasThirdDecimal(price))
            series.m_decimals = 3;

        // A label without a time follows the point before it.
        double slot = SessionMinute(point.label);
        if (slot < 0)
            slot = series.m_slots.empty() ? 0 : std::min<double>(series.m_slots.back() + 1, kSessionMinutes);
        series.m_slots.push_back(slot);
        series.m_bars.push_back(std::move(point));
    }
    // Falls back on the first kept point, or 0 when none was kept.
    series.m_preClose = IsPrice(preClose) ? preClose : (series.IsEmpty() ? 0 : series.m_bars.front().close);
    if (HasThirdDecimal(series.m_preClose))
        series.m_decimals = 3;
    return series;
}

double KsChartSeries::Average(int which, int index) const
{
    if (which < 0 || which >= static_cast<int>(kAveragePeriods.size()) || index < 0
        || index >= static_cast<int>(m_averages[which].size()))
        return std::numeric_limits<double>::quiet_NaN();
    return m_averages[which][index];
}

double KsChartSeries::SessionMinute(const QString& label)
{
    static const QRegularExpression time(QStringLiteral("(\\d{1,2}):(\\d{2})"));
    const QRegularExpressionMatch match = time.match(label);
    if (!match.hasMatch())
        return -1;
    const int minute = match.captured(1).toInt() * 60 + match.captured(2).toInt();
    if (minute <= kMorningOpen)
        return 0;
    if (minute <= kMorningClose)
        return minute - kMorningOpen;
    if (minute <= kAfternoonOpen)
        return kMorningClose - kMorningOpen;
    // 14:00 is minute 840, so 120 + 840 - 780 = 180.
    if (minute <= kAfternoonClose)
        return kMorningClose - kMorningOpen + minute - kAfternoonOpen;
    return kSessionMinutes;
}
