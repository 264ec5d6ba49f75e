#pragma once

// Which bars of a series a chart shows: a window of Count() bars from
// First(). At least kMinBars and at most all bars are in view (all, when the
// series has fewer than kMinBars); every operation keeps the window inside
// the series. Pure arithmetic on indices, so the zoom and pan rules can be
// checked without a widget.
class KsChartView {
public:
    // A fresh series opens on its last kFreshBars bars.
    static constexpr int kFreshBars = 120;
    static constexpr int kMinBars = 10;

    // The last kFreshBars bars of total, or all of them.
    void Reset(int total);
    // Every bar of total in view, whatever their number (the intraday
    // chart always spans the whole session).
    void ShowAll(int total);
    // The series was replaced by one of total bars (a live refresh): the
    // window keeps its size and place; a window that showed the last bar
    // goes on showing it.
    void Retotal(int total);

    int Total() const { return m_total; }
    int First() const { return m_first; }
    int Count() const { return m_count; }
    // The last bar in view; First() - 1 when the series is empty.
    int Last() const { return m_first + m_count - 1; }
    // The number of bar places across the chart: Count(), but never fewer
    // than kMinBars, so a short series draws bars of a sensible width from
    // the left instead of a few bars as wide as the chart.
    int Slots() const;
    bool Contains(int index) const { return index >= m_first && index <= Last(); }
    bool operator==(const KsChartView&) const = default;

    // One step in (fewer bars, about four fifths) or out (more, about five
    // fourths), at least one bar either way, keeping bar anchor where it
    // stands on the chart.
    void Zoom(int anchor, bool in);
    // Moves the window by bars (positive: towards the newest).
    void Pan(int bars);
    // Puts the window's first bar at first, as far as the limits allow.
    void SetFirst(int first);
    // Pans the least that brings index into view.
    void Reveal(int index);

private:
    void Clamp();

    int m_total = 0;
    int m_first = 0;
    int m_count = 0;
};
