#pragma once

#include <QString>

#include <array>
#include <vector>

// One bar of a chart as the engine gave it. An intraday point is a bar whose
// open, high, low and close are all its price.
struct KsChartBar {
    QString label;      // date or time, as received
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
    double avg = 0;     // intraday: the average price, 0 where the point has none
};

// The data a chart draws: either K-line bars with their moving averages, or
// the intraday points of one session with their average price and the
// previous close. Bars that cannot be drawn are left out when the series is
// made and only counted (Gaps), so everything after construction can trust
// its numbers. Oldest first; indices count the bars that were kept.
class KsChartSeries {
public:
    enum class Kind { Empty, KLine, Intraday };

    // The three moving averages of the close, by the number of bars each spans.
    static constexpr std::array<int, 3> kAveragePeriods{5, 10, 20};
    // 09:30-11:30 and 13:00-15:00.
    static constexpr int kSessionMinutes = 240;

    KsChartSeries() = default;

    // A bar is left out when a price is not a finite positive number up to
    // PeerNumber::kMaxPrice or its high is below its low. A volume that is negative or not finite counts
    // as 0. minuteLabels: the labels carry a time the axis should show
    // (minute periods) rather than a date. decimals: those of the
    // security's prices (3 for a fund, whose prices may all happen to end
    // in 0); a price with a third decimal gives 3 in any case.
    static KsChartSeries KLine(std::vector<KsChartBar> bars, bool minuteLabels, int decimals = 2);
    // Points are bars with close = the price. A point is left out when its
    // price is not a finite positive number up to PeerNumber::kMaxPrice. A
    // point without a usable avg gets the volume-weighted mean of the prices
    // so far (the plain mean while no volume has traded). A previous close that is not a finite
    // positive number is replaced by the first point's price.
    static KsChartSeries Intraday(std::vector<KsChartBar> points, double preClose, int decimals = 2);

    Kind GetKind() const { return m_kind; }
    int Size() const { return static_cast<int>(m_bars.size()); }
    bool IsEmpty() const { return m_bars.empty(); }
    const KsChartBar& Bar(int index) const { return m_bars[index]; }
    // How many bars or points were left out.
    int Gaps() const { return m_gaps; }
    bool MinuteLabels() const { return m_minuteLabels; }
    double PreClose() const { return m_preClose; }
    // The decimals made with, or 3 when some price of the series has a
    // third decimal (funds trade in steps of 0.001).
    int Decimals() const { return m_decimals; }

    // Moving average `which` (0..2, of kAveragePeriods) at bar index: the
    // mean close of the bars index-period+1 .. index; NaN before the first
    // bar that has enough bars behind it.
    double Average(int which, int index) const;
    // Intraday: the point's place in the session, 0 (09:30) to 240 (15:00).
    double Slot(int index) const { return m_slots[index]; }

    // Where a time label falls in the session, in minutes: 09:30 -> 0,
    // 11:30 and every time of the lunch break -> 120, 13:00 -> 120,
    // 15:00 -> 240; times before the open or after the close are held at
    // the ends. The first "HH:MM" in the label counts, so "2024-01-02 10:15"
    // reads as 10:15 and "13:05:59" as 13:05. -1 when the label holds no
    // time.
    static double SessionMinute(const QString& label);

private:
    Kind m_kind = Kind::Empty;
    std::vector<KsChartBar> m_bars;
    std::array<std::vector<double>, kAveragePeriods.size()> m_averages;
    std::vector<double> m_slots;
    int m_gaps = 0;
    bool m_minuteLabels = false;
    double m_preClose = 0;
    int m_decimals = 2;
};
