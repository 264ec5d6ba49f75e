// The chart's arithmetic without a widget: the data it keeps, the view's
// zoom and pan limits, bar index to x and price to y, the session's minutes
// and the readout texts.
#include "ui/kit/KsChartGeometry.h"
#include "ui/kit/KsChartReadout.h"
#include "ui/kit/KsChartSeries.h"
#include "ui/kit/KsChartView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

KsChartBar Bar(double open, double high, double low, double close, double volume = 100, const char* label = "")
{
    return {QString::fromUtf8(label), open, high, low, close, volume, 0};
}

// count bars, every one from 10 to 20 with its close (and so every
// average) inside that range: the price range is the same whatever the view.
KsChartSeries Band(int count)
{
    std::vector<KsChartBar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(Bar(12, 20, 10, i % 2 ? 18 : 12));
    return KsChartSeries::KLine(bars, false);
}

KsChartSeries Closes(const std::vector<double>& closes)
{
    std::vector<KsChartBar> bars;
    for (double close : closes)
        bars.push_back(Bar(close, close, close, close));
    return KsChartSeries::KLine(bars, false);
}

KsChartSeries Points(const std::vector<std::pair<const char*, double>>& points, double preClose)
{
    std::vector<KsChartBar> bars;
    for (const auto& [time, price] : points)
        bars.push_back({QString::fromUtf8(time), price, price, price, price, 10, 0});
    return KsChartSeries::Intraday(bars, preClose);
}

std::string Text(const QString& text)
{
    return text.toStdString();
}

TEST(KsChartGeometry, PanesShareTheSizeAndNeverCollapse)
{
    struct Case {
        QRect rect;
        QRect price;
        QRect volume;
        QRect time;
    } cases[] = {
        // Bands of 20 + 18 and a gap of 6 above the panes, 64 for the price
        // axis, 20 for the time axis, the volume pane a quarter of the rest.
        {{0, 0, 600, 400}, {7, 45, 528, 244}, {7, 295, 528, 84}, {7, 379, 528, 20}},
        {{0, 0, 300, 200}, {7, 45, 228, 94}, {7, 145, 228, 34}, {7, 179, 228, 20}},
        {{0, 0, 40, 30}, {7, 45, 1, 1}, {7, 52, 1, 2}, {7, 54, 1, 20}},
    };
    for (const Case& c : cases) {
        const KsChartSeries series = Band(50);
        KsChartView view;
        view.Reset(series.Size());
        const KsChartGeometry g(c.rect, series, view);
        EXPECT_EQ(g.PricePane(), c.price) << c.rect.width();
        EXPECT_EQ(g.VolumePane(), c.volume) << c.rect.width();
        EXPECT_EQ(g.TimeAxis(), c.time) << c.rect.width();
        EXPECT_TRUE(std::isfinite(g.PriceY(15)));
        EXPECT_TRUE(std::isfinite(g.VolumeY(50)));
        EXPECT_GE(g.IndexAt(g.PricePane().center().x()), 0);
    }
}

TEST(KsChartGeometry, BarIndexToXAndPriceToYForSeveralViews)
{
    struct Case {
        const char* name;
        QRect rect;
        int bars;
        int pan;
        int index;
        double x;
        double price;
        double y;
    } cases[] = {
        // A pane from x 7, 528 wide, and y 45, 244 high; prices 10..20 with
        // 8 % either side make the range 9.2..20.8.
        {"ten bars fill the width", {0, 0, 600, 400}, 10, 0, 0, 7 + 0.5 * 52.8, 20.8, 45},
        {"the last of ten", {0, 0, 600, 400}, 10, 0, 9, 7 + 9.5 * 52.8, 9.2, 289},
        {"the last 120 of 139", {0, 0, 600, 400}, 139, 0, 19, 7 + 0.5 * 4.4, 15, 167},
        {"the newest of 139", {0, 0, 600, 400}, 139, 0, 138, 7 + 119.5 * 4.4, 15, 167},
        {"five bars keep ten places", {0, 0, 600, 400}, 5, 0, 4, 7 + 4.5 * 52.8, 15, 167},
        {"panned to the oldest", {0, 0, 300, 200}, 139, -19, 0, 7 + 0.5 * 1.9, 15, 45 + 47},
        {"panned past the oldest", {0, 0, 300, 200}, 139, -500, 119, 7 + 119.5 * 1.9, 20.8, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KsChartSeries series = Band(c.bars);
        KsChartView view;
        view.Reset(series.Size());
        view.Pan(c.pan);
        const KsChartGeometry g(c.rect, series, view);
        EXPECT_NEAR(g.BarX(c.index), c.x, 1e-9);
        EXPECT_NEAR(g.PriceY(c.price), c.y, 1e-9);
        EXPECT_NEAR(g.PriceAt(c.y), c.price, 1e-9);
        // Every bar in view is found again from its x; beyond the ends the
        // nearest bar in view.
        for (int i = view.First(); i <= view.Last(); ++i)
            ASSERT_EQ(g.IndexAt(g.BarX(i)), i);
        EXPECT_EQ(g.IndexAt(-100), view.First());
        EXPECT_EQ(g.IndexAt(10000), view.Last());
    }
}

TEST(KsChartGeometry, CandleVolumeAndWickPlaces)
{
    // Two bars in ten places of 52.8: bodies 35 wide (odd), centred on the
    // floor of the bar's x.
    const KsChartSeries series = KsChartSeries::KLine({Bar(12, 20, 10, 18, 100), Bar(18, 19, 11, 12, 50)}, false);
    KsChartView view;
    view.Reset(series.Size());
    const KsChartGeometry g({0, 0, 600, 400}, series, view);
    const int x0 = static_cast<int>(std::floor(g.BarX(0)));
    EXPECT_EQ(g.CandleBody(0), QRect(x0 - 17, std::lround(g.PriceY(18)), 35,
                                     std::lround(g.PriceY(12)) - std::lround(g.PriceY(18))));
    EXPECT_EQ(g.Wick(0), QLine(x0, std::lround(g.PriceY(20)), x0, std::lround(g.PriceY(10))));
    // The highest volume fills the pane; half of it stands half as high.
    const QRect volume = g.VolumePane();
    EXPECT_EQ(g.VolumeBar(0), QRect(x0 - 17, volume.top(), 35, volume.height()));
    EXPECT_EQ(g.VolumeBar(1).height(), volume.height() / 2);
    EXPECT_EQ(g.HighestBar(), 0);
    EXPECT_EQ(g.LowestBar(), 0);
}

TEST(KsChartGeometry, RoundNumberTicks)
{
    struct Case {
        double raw;
        double step;
    } cases[] = {
        {0.7, 1}, {1, 1}, {1.2, 2}, {2.5, 5}, {6, 10}, {0.013, 0.02}, {0.0004, 0.0005}, {0, 1}, {kNaN, 1}, {-3, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(KsChartGeometry::NiceStep(c.raw), c.step, 1e-12) << c.raw;

    // 244 high: five ticks wanted over 9.2..20.8, so every 5 yuan.
    const KsChartSeries series = Band(10);
    KsChartView view;
    view.Reset(series.Size());
    const KsChartGeometry g({0, 0, 600, 400}, series, view);
    const std::vector<double> ticks = g.PriceTicks();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_DOUBLE_EQ(ticks[0], 10);
    EXPECT_DOUBLE_EQ(ticks[1], 15);
    EXPECT_DOUBLE_EQ(ticks[2], 20);
}

TEST(KsChartGeometry, IntradayAxisIsSymmetricAboutThePreviousClose)
{
    // The largest move is 0.5 below; with 8 % room the axis runs 10 +- 0.54.
    const KsChartSeries series = Points({{"09:30", 10.2}, {"10:00", 9.5}, {"13:00", 10.1}}, 10);
    const KsChartGeometry g({0, 0, 600, 400}, series, KsChartView());
    EXPECT_NEAR(g.High(), 10.54, 1e-9);
    EXPECT_NEAR(g.Low(), 9.46, 1e-9);
    const QRect pane = g.PricePane();
    EXPECT_NEAR(g.PriceY(10), pane.top() + pane.height() / 2.0, 1e-9);
    const std::vector<double> ticks = g.PriceTicks();
    ASSERT_EQ(ticks.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(ticks[k], 9.46 + k * 0.27, 1e-9);

    // Price at the left and right axis, the session across the width.
    EXPECT_EQ(g.LeftAxis(), QRect(1, 45, 64, pane.height() + 6 + g.VolumePane().height()));
    EXPECT_EQ(pane.left(), 65);
    EXPECT_NEAR(g.BarX(0), pane.left(), 1e-9);
    EXPECT_NEAR(g.BarX(2), pane.left() + pane.width() / 2.0, 1e-9);

    // A flat day still has an axis: one percent either side.
    const KsChartGeometry flat({0, 0, 600, 400}, Points({{"09:30", 10}, {"09:31", 10}}, 10), KsChartView());
    EXPECT_NEAR(flat.High() - 10, 10 - flat.Low(), 1e-9);
    EXPECT_NEAR(flat.High(), 10 + 0.1 * 1.08, 1e-9);
}

TEST(KsChartSeries, SessionMinutesLeaveOutTheLunchBreak)
{
    struct Case {
        const char* label;
        double minute;
    } cases[] = {
        {"09:30", 0}, {"09:31", 1}, {"10:30", 60}, {"11:29", 119}, {"11:30", 120}, {"12:15", 120},
        {"13:00", 120}, {"13:01", 121}, {"14:59", 239}, {"15:00", 240}, {"15:30", 240}, {"09:15", 0},
        {"9:45", 15}, {"2024-01-02 10:15", 45}, {"13:05:59", 125}, {"2024-01-02 14:00:00.000000", 180},
        {"abc", -1}, {"", -1}, {"2024-01-02", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KsChartSeries::SessionMinute(QString::fromUtf8(c.label)), c.minute) << c.label;

    // 11:30 and 13:00 stand at the same place; a point without a time
    // follows the one before it.
    const KsChartSeries series = Points({{"11:30", 10}, {"13:00", 10}, {"no time", 10}, {"15:00", 10}}, 10);
    EXPECT_EQ(series.Slot(0), 120);
    EXPECT_EQ(series.Slot(1), 120);
    EXPECT_EQ(series.Slot(2), 121);
    EXPECT_EQ(series.Slot(3), 240);
}

TEST(KsChartSeries, MovingAveragesStartWhereTheyHaveEnoughBars)
{
    std::vector<double> closes;
    for (int i = 1; i <= 25; ++i)
        closes.push_back(i);
    const KsChartSeries series = Closes(closes);
    struct Case {
        int which;
        int index;
        double value;  // NaN: not drawn yet
    } cases[] = {
        {0, 3, kNaN}, {0, 4, 3}, {0, 24, 23},
        {1, 8, kNaN}, {1, 9, 5.5}, {1, 24, 20.5},
        {2, 18, kNaN}, {2, 19, 10.5}, {2, 24, 15.5},
        {3, 24, kNaN}, {0, 25, kNaN}, {0, -1, kNaN},
    };
    for (const Case& c : cases) {
        const double value = series.Average(c.which, c.index);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << c.which << " " << c.index;
        else
            EXPECT_DOUBLE_EQ(value, c.value) << c.which << " " << c.index;
    }
}

TEST(KsChartSeries, BadBarsAreLeftOutAndCounted)
{
    struct Case {
        const char* name;
        KsChartBar bar;
        bool kept;
    } cases[] = {
        {"sound", Bar(10, 11, 9, 10.5), true},
        {"flat", Bar(10, 10, 10, 10), true},
        {"high below low", Bar(10, 9, 11, 10), false},
        {"open not a number", Bar(kNaN, 11, 9, 10), false},
        {"high infinite", Bar(10, kInf, 9, 10), false},
        {"low negative", Bar(10, 11, -9, 10), false},
        {"close zero", Bar(10, 11, 9, 0), false},
        {"close infinite below", Bar(10, 11, 9, -kInf), false},
        {"high past any market's price", Bar(10, 1e300, 9, 10), false},
        {"every price past it", Bar(2e7, 2e7, 2e7, 2e7), false},
        {"at the largest sane price", Bar(1e7, 1e7, 1e7, 1e7), true},
    };
    for (const Case& c : cases) {
        const KsChartSeries series = KsChartSeries::KLine({c.bar}, false);
        EXPECT_EQ(series.Size(), c.kept ? 1 : 0) << c.name;
        EXPECT_EQ(series.Gaps(), c.kept ? 0 : 1) << c.name;
    }

    // Volumes that cannot be drawn count as none; averages run over the
    // bars kept.
    const KsChartSeries series = KsChartSeries::KLine(
        {Bar(1, 1, 1, 1, -5), Bar(2, 2, 2, 2, kNaN), Bar(0, 3, 3, 3), Bar(3, 3, 3, 3, kInf), Bar(4, 4, 4, 4),
         Bar(5, 5, 5, 5)},
        false);
    ASSERT_EQ(series.Size(), 5);
    EXPECT_EQ(series.Gaps(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(series.Bar(i).volume, 0) << i;
    EXPECT_EQ(series.Bar(3).volume, 100);
    EXPECT_DOUBLE_EQ(series.Average(0, 4), 3);

    // Intraday: a point without a price is left out; one without an avg
    // gets the volume-weighted mean so far, the plain mean while nothing
    // traded; a previous close of 0 falls back to the first price.
    const KsChartSeries day = KsChartSeries::Intraday(
        {{"09:30", 0, 0, 0, 0, 10, 0},
         {"09:30", 0, 0, 0, 10, 0, 0},
         {"09:31", 0, 0, 0, 12, 0, 0},
         {"09:32", 0, 0, 0, kNaN, 5, 0},
         {"09:33", 0, 0, 0, 11, 30, 0},
         {"09:34", 0, 0, 0, 14, 10, 10.5}},
        0);
    ASSERT_EQ(day.Size(), 4);
    EXPECT_EQ(day.Gaps(), 2);
    EXPECT_DOUBLE_EQ(day.PreClose(), 10);
    EXPECT_DOUBLE_EQ(day.Bar(0).avg, 10);
    EXPECT_DOUBLE_EQ(day.Bar(1).avg, 11);
    EXPECT_DOUBLE_EQ(day.Bar(2).avg, 11);
    EXPECT_DOUBLE_EQ(day.Bar(3).avg, 10.5);
    EXPECT_DOUBLE_EQ(day.Bar(3).high, 14);
}

TEST(KsChartView, ZoomAndPanLimits)
{
    KsChartView view;
    struct Fresh {
        int total;
        int first;
        int count;
    } fresh[] = {{1000, 880, 120}, {139, 19, 120}, {120, 0, 120}, {50, 0, 50}, {5, 0, 5}, {1, 0, 1}, {0, 0, 0}};
    for (const Fresh& f : fresh) {
        view.Reset(f.total);
        EXPECT_EQ(view.First(), f.first) << f.total;
        EXPECT_EQ(view.Count(), f.count) << f.total;
    }

    // In about a bar: it keeps its share of the width (60.5 of 120, so
    // 48.4 of 96).
    view.Reset(1000);
    view.Zoom(940, true);
    EXPECT_EQ(view.Count(), 96);
    EXPECT_EQ(view.First(), 892);
    // Never fewer than ten bars, the anchor always in view.
    for (int i = 0; i < 30; ++i)
        view.Zoom(940, true);
    EXPECT_EQ(view.Count(), KsChartView::kMinBars);
    EXPECT_TRUE(view.Contains(940));
    // Out to all bars, never more.
    for (int i = 0; i < 60; ++i)
        view.Zoom(940, false);
    EXPECT_EQ(view.Count(), 1000);
    EXPECT_EQ(view.First(), 0);
    // Fewer than ten bars: all of them, whatever the zoom.
    view.Reset(5);
    view.Zoom(2, true);
    EXPECT_EQ(view.Count(), 5);
    EXPECT_EQ(view.Slots(), KsChartView::kMinBars);

    struct Pan {
        int bars;
        int first;
    } pans[] = {{100, 880}, {-5, 875}, {-10000, 0}, {10000, 880}};
    view.Reset(1000);
    for (const Pan& p : pans) {
        view.Pan(p.bars);
        EXPECT_EQ(view.First(), p.first) << p.bars;
        EXPECT_EQ(view.Count(), 120);
    }
    view.Reveal(10);
    EXPECT_EQ(view.First(), 10);
    view.Reveal(999);
    EXPECT_EQ(view.Last(), 999);

    // A live refresh: a view on the newest bar follows it, another stays.
    view.Reset(139);
    view.Retotal(140);
    EXPECT_EQ(view.First(), 20);
    view.Pan(-10);
    view.Retotal(141);
    EXPECT_EQ(view.First(), 10);
    view.Retotal(50);
    EXPECT_EQ(view.First(), 0);
    EXPECT_EQ(view.Count(), 50);
}

TEST(KsChartReadout, BarTextsAgainstTheBarBefore)
{
    const KsChartSeries series = KsChartSeries::KLine(
        {Bar(10, 10.8, 9.9, 10.5, 12345.6, "2024-01-02"), Bar(10.5, 10.6, 10.1, 10.29, 56789, "2024-01-03"),
         Bar(0, 1, 1, 1)},
        false);
    struct Case {
        int index;
        std::string readout;
        std::string legend;
    } cases[] = {
        {0, "2024-01-02  开 10.00  高 10.80  低 9.90  收 10.50  涨跌 --  涨幅 --  量 1.23万  略去无效数据 1 条",
         "MA5 --  MA10 --  MA20 --"},
        {1, "2024-01-03  开 10.50  高 10.60  低 10.10  收 10.29  涨跌 -0.21  涨幅 -2.00%  量 5.68万  略去无效数据 1 条",
         "MA5 --  MA10 --  MA20 --"},
        {2, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(KsChartReadout::Joined(KsChartReadout::Readout(series, c.index))), c.readout) << c.index;
        EXPECT_EQ(Text(KsChartReadout::Joined(KsChartReadout::Legend(series, c.index))), c.legend) << c.index;
    }
    const std::vector<KsChartReadout::Piece> pieces = KsChartReadout::Readout(series, 1);
    EXPECT_EQ(pieces[5].tone, KsChartReadout::Tone::Fall);

    // Intraday against the previous close; a fund's third decimal shows.
    const KsChartSeries day = Points({{"09:30", 10.05}, {"09:31", 10.158}}, 10);
    EXPECT_EQ(Text(KsChartReadout::Joined(KsChartReadout::Readout(day, 1))),
              "09:31  价格 10.158  均价 10.104  涨跌 +0.158  涨幅 +1.58%  量 10");
    EXPECT_EQ(Text(KsChartReadout::Joined(KsChartReadout::Legend(day, 1))), "价格 10.158  均价 10.104  昨收 10.000");

    struct Lots {
        double lots;
        std::string text;
    } lots[] = {{0, "0"}, {9999.4, "9999"}, {10000, "1.00万"}, {123456789, "1.23亿"}};
    for (const Lots& l : lots)
        EXPECT_EQ(Text(KsChartReadout::Volume(l.lots)), l.text) << l.lots;
}

} // namespace
