/*
 * Maps bars, prices and volumes to pixels and back. The constructor does the work in order: it
 * splits the rectangle into bands and panes, sets the slot width, then finds the price and volume
 * range of what is shown. The other methods read those results, so an object holds for one size,
 * series and view and is built again when any of them changes. K-line charts scale to the visible
 * bars, intraday charts symmetrically about the previous close.
 */
#include "ui/kit/KsChartGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Space above the highest and below the lowest price, for the markers.
constexpr double kRangeMargin = 0.08;
// A flat series still gets a price range: one percent either side.
constexpr double kFlatShare = 0.01;
constexpr double kVolumeShare = 0.25;
constexpr int kTickSpacing = 48;
// Trading minutes since the open, paired by position with the texts below. The midday break takes
// no width, so 11:30 and 13:00 share minute 120.
constexpr int kIntradayTimes[] = {0, 60, 120, 180, 240};
constexpr const char* kIntradayTexts[] = {"09:30", "10:30", "11:30/13:00", "14:00", "15:00"};

// The label as the time axis shows it: the date of a daily bar, the time of
// a minute bar ("2024-01-02 10:15" -> "10:15").
QString AxisText(const QString& label, bool minuteLabels)
{
    const qsizetype space = label.indexOf(u' ');
    if (space < 0)
        return label;
    return minuteLabels ? label.mid(space + 1).left(5) : label.left(space);
}

} // namespace

KsChartGeometry::KsChartGeometry(const QRect& rect, const KsChartSeries& series, const KsChartView& view)
    : m_series(series), m_view(view)
{
    const bool intraday = series.GetKind() == KsChartSeries::Kind::Intraday;
    // Changes only this object's copy of the view: an intraday chart shows all its points whatever
    // view is passed in.
    if (intraday)
        m_view.ShowAll(series.Size());

    m_bounds = rect.adjusted(1, 1, -1, -1);
    const int left = m_bounds.left();
    const int top = m_bounds.top();
    const int width = std::max(1, m_bounds.width());
    m_readout = QRect(left, top, width, kReadoutHeight);
    m_legend = QRect(left, top + kReadoutHeight, width, kLegendHeight);

    const int plotTop = m_legend.bottom() + 1 + kPaneGap;
    // QRect::bottom() is the last row inside, hence the + 1. The lower bound keeps some body for
    // both panes when the widget is very small; the time axis then falls below the bounds.
    const int timeTop = std::max(plotTop + 2 + kPaneGap, m_bounds.bottom() + 1 - kTimeAxisHeight);
    const int body = timeTop - plotTop;
    // A body of 200 pixels gives 50 to volume; price gets the rest less the gap.
    const int volumeHeight = std::max(1, static_cast<int>(std::lround(body * kVolumeShare)));
    const int priceHeight = std::max(1, body - volumeHeight - kPaneGap);
    const int plotLeft = left + (intraday ? kAxisWidth : kMargin);
    const int plotWidth = std::max(1, left + width - kAxisWidth - plotLeft);

    m_price = QRect(plotLeft, plotTop, plotWidth, priceHeight);
    m_volume = QRect(plotLeft, plotTop + priceHeight + kPaneGap, plotWidth, volumeHeight);
    m_time = QRect(plotLeft, m_volume.bottom() + 1, plotWidth, kTimeAxisHeight);
    m_rightAxis = QRect(plotLeft + plotWidth, plotTop, kAxisWidth, m_volume.bottom() + 1 - plotTop);
    if (intraday)
        m_leftAxis = QRect(left, plotTop, kAxisWidth, m_rightAxis.height());

    if (intraday) {
        // Divides by the full session, so a part-day series fills only the left part of the plot
        // and doesn't stretch.
        m_slotWidth = plotWidth / static_cast<double>(KsChartSeries::kSessionMinutes);
        FindIntradayRange(series);
    } else {
        m_slotWidth = plotWidth / static_cast<double>(m_view.Slots());
        FindKLineRange(series, m_view);
    }
}

void KsChartGeometry::FindKLineRange(const KsChartSeries& series, const KsChartView& view)
{
    double low = 0;
    double high = 0;
    bool any = false;
    // Skips NaN values, such as an average that has none for a bar, which would otherwise spoil
    // the minimum and maximum.
    auto take = [&](double value) {
        if (std::isnan(value))
            return;
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    };
    for (int i = view.First(); i <= view.Last(); ++i) {
        const KsChartBar& bar = series.Bar(i);
        for (double price : {bar.low, bar.high, bar.open, bar.close})
            take(price);
        // Averages may lie outside the visible highs and lows, so they widen the range too and
        // their lines stay inside the pane.
        for (size_t which = 0; which < KsChartSeries::kAveragePeriods.size(); ++which)
            take(series.Average(static_cast<int>(which), i));
        m_maxVolume = std::max(m_maxVolume, bar.volume);
        // The strict comparison keeps the earliest of several equal highs; the lowest bar is
        // chosen the same way.
        if (m_highest < 0 || bar.high > series.Bar(m_highest).high)
            m_highest = i;
        if (m_lowest < 0 || bar.low < series.Bar(m_lowest).low)
            m_lowest = i;
    }
    if (!any)
        return;
    // PriceY divides by the range, so it must not be zero. A flat 10.00 becomes 9.90 to 10.10, and
    // the 0.01 covers a price of 0.
    if (high - low <= 1e-9 * high) {
        const double pad = std::max(high * kFlatShare, 0.01);
        low -= pad;
        high += pad;
    }
    // Prices from 10 to 20 give a margin of 0.8 and a range of 9.2 to 20.8.
    const double margin = (high - low) * kRangeMargin;
    m_low = low - margin;
    m_high = high + margin;
}

void KsChartGeometry::FindIntradayRange(const KsChartSeries& series)
{
    const double preClose = series.PreClose();
    if (series.IsEmpty() || preClose <= 0)
        return;
    double deviation = 0;
    for (int i = 0; i < series.Size(); ++i) {
        const KsChartBar& point = series.Bar(i);
        deviation = std::max({deviation, std::abs(point.close - preClose), std::abs(point.avg - preClose)});
        m_maxVolume = std::max(m_maxVolume, point.volume);
    }
    if (deviation <= 1e-9 * preClose)
        deviation = preClose * kFlatShare;
    // The larger distance is used on both sides, which keeps the previous close at mid-height.
    // With a close of 10 and a farthest point of 10.5, 0.5 grows to 0.54 and the range is 9.46 to
    // 10.54.
    deviation *= 1 + kRangeMargin;
    m_low = preClose - deviation;
    m_high = preClose + deviation;
}

double KsChartGeometry::BarX(int index) const
{
    if (m_series.GetKind() == KsChartSeries::Kind::Intraday)
        return m_price.left() + m_series.Slot(index) * m_slotWidth;
    // The half slot centres a candle in its place; an intraday point sits on the left edge of its
    // minute instead.
    return m_price.left() + (index - m_view.First() + 0.5) * m_slotWidth;
}

int KsChartGeometry::IndexAt(double x) const
{
    if (m_series.IsEmpty() || m_view.Count() <= 0)
        return -1;
    if (m_series.GetKind() == KsChartSeries::Kind::Intraday) {
        int nearest = 0;
        // Points may skip minutes, so the index can't be computed from x and the nearest point is
        // searched for. On a tie the earlier one stays.
        for (int i = 1; i < m_series.Size(); ++i)
            if (std::abs(BarX(i) - x) < std::abs(BarX(nearest) - x))
                nearest = i;
        return nearest;
    }
    // With First() at 50 and 10-pixel slots, 34 pixels into the plot is bar 53. Positions beside
    // the plot give the first or last visible bar.
    const int index = m_view.First() + static_cast<int>(std::floor((x - m_price.left()) / m_slotWidth));
    return std::clamp(index, m_view.First(), m_view.Last());
}

double KsChartGeometry::PriceY(double price) const
{
    // Rows count downwards, so the high price is at the top. With a range of 9.2 to 20.8 on 116
    // pixels, a price of 20 lies 8 pixels below the top. PriceAt is the inverse.
    return m_price.top() + (m_high - price) / (m_high - m_low) * m_price.height();
}

double KsChartGeometry::PriceAt(double y) const
{
    return m_high - (y - m_price.top()) / m_price.height() * (m_high - m_low);
}

double KsChartGeometry::VolumeY(double volume) const
{
    // The row just below the pane: zero volume ends here and the largest visible volume reaches
    // the top.
    const double bottom = m_volume.top() + m_volume.height();
    if (m_maxVolume <= 0)
        return bottom;
    return bottom - volume / m_maxVolume * m_volume.height();
}

namespace {

// A body of about seven tenths of its place, a pixel apart from the next
// and odd, so the wick runs through its middle.
int BodyWidth(double slotWidth)
{
    // A 12-pixel slot gives 8, made odd as 7; a 4-pixel slot gives 2, which stays, as 1 would be
    // too thin a step down.
    int width = static_cast<int>(slotWidth * 0.7);
    if (slotWidth >= 3)
        width = std::min(width, static_cast<int>(slotWidth) - 1);
    width = std::max(1, width);
    if (width > 2 && width % 2 == 0)
        --width;
    return width;
}

} // namespace

QRect KsChartGeometry::CandleBody(int index) const
{
    const KsChartBar& bar = m_series.Bar(index);
    const int width = BodyWidth(m_slotWidth);
    // Wick floors BarX the same way, so with a width of 7 there are 3 pixels on either side of it.
    const int x = static_cast<int>(std::floor(BarX(index))) - width / 2;
    const int top = static_cast<int>(std::lround(PriceY(std::max(bar.open, bar.close))));
    const int bottom = static_cast<int>(std::lround(PriceY(std::min(bar.open, bar.close))));
    // At least one pixel, so a bar that closes where it opened still shows as a line.
    return QRect(x, top, width, std::max(1, bottom - top));
}

QLine KsChartGeometry::Wick(int index) const
{
    const KsChartBar& bar = m_series.Bar(index);
    const int x = static_cast<int>(std::floor(BarX(index)));
    return QLine(x, static_cast<int>(std::lround(PriceY(bar.high))), x,
                 static_cast<int>(std::lround(PriceY(bar.low))));
}

QRect KsChartGeometry::VolumeBar(int index) const
{
    const double volume = m_series.Bar(index).volume;
    if (volume <= 0 || m_maxVolume <= 0)
        return {};
    const int width = BodyWidth(m_slotWidth);
    const int x = static_cast<int>(std::floor(BarX(index))) - width / 2;
    const int bottom = m_volume.top() + m_volume.height();
    // Any volume above zero gets at least one row, however small beside the largest.
    const int top = std::min(bottom - 1, static_cast<int>(std::lround(VolumeY(volume))));
    return QRect(x, top, width, bottom - top);
}

std::vector<double> KsChartGeometry::PriceTicks() const
{
    std::vector<double> ticks;
    if (m_series.IsEmpty())
        return ticks;
    if (m_series.GetKind() == KsChartSeries::Kind::Intraday) {
        const double preClose = m_series.PreClose();
        // Five ticks evenly about the previous close: for 10 and a high of 10.54 they are 9.46,
        // 9.73, 10, 10.27 and 10.54.
        const double half = (m_high - preClose) / 2;
        for (int k = -2; k <= 2; ++k)
            ticks.push_back(preClose + k * half);
        return ticks;
    }
    const int wanted = std::max(2, m_price.height() / kTickSpacing);
    const double step = NiceStep((m_high - m_low) / wanted);
    // Counts in whole multiples of the step, so no rounding error builds up. For 9.2 to 20.8 in a
    // 240-pixel pane, 5 ticks are wanted, 2.32 is rounded up to a step of 5, and the ticks are 10,
    // 15 and 20. The cap of 64 bounds the loop.
    for (double k = std::ceil(m_low / step); k * step <= m_high && ticks.size() < 64; k += 1)
        ticks.push_back(k * step);
    return ticks;
}

std::vector<KsChartGeometry::TimeLabel> KsChartGeometry::TimeLabels() const
{
    std::vector<TimeLabel> labels;
    if (m_series.GetKind() == KsChartSeries::Kind::Intraday) {
        for (size_t i = 0; i < std::size(kIntradayTimes); ++i)
            labels.push_back({m_price.left() + kIntradayTimes[i] * m_slotWidth, QString::fromUtf8(kIntradayTexts[i])});
        return labels;
    }
    // Labels sit on bars whose index is a multiple of the step, so they
    // keep their bars while the chart pans.
    const int step = std::max(1, static_cast<int>(std::ceil(kTimeLabelSpacing / m_slotWidth)));
    for (int i = m_view.First(); i <= m_view.Last(); ++i)
        if (i % step == 0)
            labels.push_back({BarX(i), AxisText(m_series.Bar(i).label, m_series.MinuteLabels())});
    return labels;
}

double KsChartGeometry::NiceStep(double raw)
{
    // Written as a negation so that NaN is caught along with zero and negative values; log10 needs
    // a positive number.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double mantissa : {1.0, 2.0, 5.0, 10.0})
        if (mantissa * power >= raw * (1 - 1e-9))
            return mantissa * power;
    return 10 * power;
}
