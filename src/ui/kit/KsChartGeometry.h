#pragma once

#include <QLine>
#include <QRect>
#include <QString>

#include <vector>

#include "ui/kit/KsChartSeries.h"
#include "ui/kit/KsChartView.h"

// Where everything of a chart goes for one size, series and view: the bands,
// panes and axes, bar index to x, price to y, volume to height, the price
// range and its ticks. Made for one size, series and view, and true only as
// long as none of them changes: the chart lays it out again when one does.
//
//   readout band   the bar under the crosshair (or the last bar)
//   legend band    the averages' values
//   price pane     candles and averages, or the price and average lines;
//                  the price axis at its right (intraday: price at the
//                  left, percentage change at the right)
//   volume pane    about a quarter of the height below the price pane
//   time axis      along the bottom
//
// Every pane is at least one pixel high and wide, so no mapping divides by
// zero whatever the size.
class KsChartGeometry {
public:
    static constexpr int kReadoutHeight = 20;
    static constexpr int kLegendHeight = 18;
    static constexpr int kTimeAxisHeight = 20;
    static constexpr int kAxisWidth = 64;
    static constexpr int kPaneGap = 6;
    static constexpr int kMargin = 6;
    // Time labels stand at least this far apart.
    static constexpr int kTimeLabelSpacing = 96;

    struct TimeLabel {
        double x;
        QString text;
    };

    KsChartGeometry(const QRect& rect, const KsChartSeries& series, const KsChartView& view);

    QRect Bounds() const { return m_bounds; }
    QRect Readout() const { return m_readout; }
    QRect Legend() const { return m_legend; }
    QRect PricePane() const { return m_price; }
    QRect VolumePane() const { return m_volume; }
    QRect TimeAxis() const { return m_time; }
    // Intraday only; empty for K-lines.
    QRect LeftAxis() const { return m_leftAxis; }
    QRect RightAxis() const { return m_rightAxis; }

    // The width of one bar's place (K-line), or of one minute (intraday).
    double SlotWidth() const { return m_slotWidth; }
    // The centre of bar index.
    double BarX(int index) const;
    // The bar in view nearest to x (held at the first and last bar in
    // view); -1 when there is none.
    int IndexAt(double x) const;

    double Low() const { return m_low; }
    double High() const { return m_high; }
    double PriceY(double price) const;
    double PriceAt(double y) const;
    double MaxVolume() const { return m_maxVolume; }
    double VolumeY(double volume) const;

    // Candle body from open to close (at least one pixel high), the wick
    // from high to low through the body's centre, and the volume bar of the
    // same width standing on the pane's bottom (empty for no volume).
    QRect CandleBody(int index) const;
    QLine Wick(int index) const;
    QRect VolumeBar(int index) const;

    // Round-number prices across the pane (K-line), or the previous close
    // and two steps either side of it (intraday).
    std::vector<double> PriceTicks() const;
    std::vector<TimeLabel> TimeLabels() const;
    // The bars in view with the highest high and the lowest low; -1 when none.
    int HighestBar() const { return m_highest; }
    int LowestBar() const { return m_lowest; }

    // The smallest of 1, 2 and 5 times a power of ten that is at least raw.
    static double NiceStep(double raw);

private:
    void FindKLineRange(const KsChartSeries& series, const KsChartView& view);
    void FindIntradayRange(const KsChartSeries& series);

    const KsChartSeries& m_series;
    KsChartView m_view;
    QRect m_bounds;
    QRect m_readout;
    QRect m_legend;
    QRect m_price;
    QRect m_volume;
    QRect m_time;
    QRect m_leftAxis;
    QRect m_rightAxis;
    double m_slotWidth = 1;
    double m_low = 0;
    double m_high = 1;
    double m_maxVolume = 0;
    int m_highest = -1;
    int m_lowest = -1;
};
