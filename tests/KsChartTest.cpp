// The chart widget on the offscreen platform: candles in their colours at
// their computed places in both themes, the crosshair and its readout, the
// keys, the wheel and dragging, and odd series that must still draw.
#include "ui/kit/KsChart.h"

#include "KitPixels.h"
#include "ui/kit/KsChartPainter.h"
#include "ui/kit/KsRiseFall.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

KsChartBar Bar(double open, double high, double low, double close, double volume, const QString& label = {})
{
    return {label, open, high, low, close, volume, 0};
}

// A rising and a falling candle, far apart in price and volume.
KsChartSeries RiseThenFall()
{
    return KsChartSeries::KLine({Bar(12, 20, 10, 18, 100, QStringLiteral("2024-01-02")),
                                 Bar(18, 19, 11, 12, 60, QStringLiteral("2024-01-03"))},
                                false);
}

// count bars whose closes climb and fall again about level, so the
// averages move.
KsChartSeries Wave(int count, double level = 20)
{
    std::vector<KsChartBar> bars;
    for (int i = 0; i < count; ++i) {
        const double close = level + 5 * std::sin(i / 7.0);
        const double open = close + (i % 3 == 0 ? 0.4 : -0.4);
        bars.push_back(Bar(open, std::max(open, close) + 0.3, std::min(open, close) - 0.3, close, 100 + i % 17,
                           QStringLiteral("d%1").arg(i)));
    }
    return KsChartSeries::KLine(bars, false);
}

QPoint Centre(const QRect& rect)
{
    return {rect.left() + rect.width() / 2, rect.top() + rect.height() / 2};
}

void Wheel(QWidget& widget, const QPoint& at, int delta)
{
    QWheelEvent wheel(at, widget.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(&widget, &wheel);
}

// Notes the region of every paint the chart gets.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget& widget) { widget.installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class KsChartPixels : public KitThemeTest {
protected:
    void TearDown() override
    {
        KsRiseFall::SetScheme(KsRiseFall::Scheme::Plain);
        KitThemeTest::TearDown();
    }
};

TEST_P(KsChartPixels, RisingAndFallingCandlesInTheirColoursAtTheirPlaces)
{
    KsChart chart;
    chart.resize(600, 400);
    chart.SetSeries(RiseThenFall());
    const KsChartGeometry g = chart.Geometry();
    const KsPalette& p = KsTheme::Palette();

    auto check = [&](const QColor& rise, const QColor& fall) {
        const QColor panel = KsTheme::Palette().Surface;
        const QImage image = RenderWidget(chart);
        const QRect up = g.CandleBody(0);
        const QRect down = g.CandleBody(1);
        EXPECT_EQ(PixelAt(image, Centre(up).x(), Centre(up).y()), rise);
        EXPECT_EQ(PixelAt(image, Centre(down).x(), Centre(down).y()), fall);
        // The body's edges are where they were computed: the pixels beside
        // it are the panel's (two rows below the top, clear of grid lines).
        EXPECT_EQ(PixelAt(image, up.left(), up.top()), rise);
        EXPECT_EQ(PixelAt(image, up.right(), up.bottom()), rise);
        EXPECT_EQ(PixelAt(image, up.left() - 1, up.top() + 2), panel);
        EXPECT_EQ(PixelAt(image, up.right() + 1, up.top() + 2), panel);
        // The wick runs above the body in the same colour.
        const QLine wick = g.Wick(0);
        EXPECT_EQ(PixelAt(image, wick.x1(), up.top() - 2), rise);
        EXPECT_EQ(PixelAt(image, wick.x1() + 1, up.top() - 2), panel);
        // Volume bars below, in the candle's colour.
        EXPECT_EQ(PixelAt(image, Centre(g.VolumeBar(0)).x(), Centre(g.VolumeBar(0)).y()), rise);
        EXPECT_EQ(PixelAt(image, Centre(g.VolumeBar(1)).x(), Centre(g.VolumeBar(1)).y()), fall);
    };
    // Red rising, green falling, also while grid cells are not coloured;
    // the other way round once the user asks.
    check(p.Rise, p.Fall);
    KsRiseFall::SetScheme(KsRiseFall::Scheme::GreenRising);
    check(p.Fall, p.Rise);
    KsRiseFall::SetScheme(KsRiseFall::Scheme::RedRising);
    check(p.Rise, p.Fall);
    KsRiseFall::SetScheme(KsRiseFall::Scheme::Plain);
    check(p.Rise, p.Fall);

    // A theme switch shows at the next paint, with nothing else done.
    KsTheme::SetDark(!GetParam());
    const KsPalette& other = KsTheme::Palette();
    check(other.Rise, other.Fall);
}

TEST_P(KsChartPixels, CrosshairShowsTheReadoutOfTheBarUnderThePointer)
{
    KsChart chart;
    chart.resize(600, 400);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.SetSeries(RiseThenFall());
    const KsChartGeometry g = chart.Geometry();

    // At rest the bands read the last bar.
    EXPECT_FALSE(chart.Crosshair().Visible());
    EXPECT_EQ(chart.ReadoutText(),
              QString::fromUtf8("2024-01-03  开 18.00  高 19.00  低 11.00  收 12.00  涨跌 -6.00  涨幅 -33.33%  量 60"));
    const QImage atRest = RenderWidget(chart);

    const int x0 = static_cast<int>(g.BarX(0));
    const int y = g.PricePane().top() + 20;
    QTest::mouseMove(&chart, QPoint(x0, y));
    ASSERT_EQ(chart.Crosshair().index, 0);
    EXPECT_EQ(chart.ReadoutText(),
              QString::fromUtf8("2024-01-02  开 12.00  高 20.00  低 10.00  收 18.00  涨跌 --  涨幅 --  量 100"));
    EXPECT_EQ(chart.LegendText(), QString::fromUtf8("MA5 --  MA10 --  MA20 --"));

    // Drawn: the readout band changed, the tag on the price axis stands at
    // the pointer in the tag colour, and the far candle is untouched.
    const QImage shown = RenderWidget(chart);
    EXPECT_NE(shown.copy(g.Readout()), atRest.copy(g.Readout()));
    EXPECT_EQ(PixelAt(shown, g.RightAxis().left() + 3, y), KsTheme::Palette().TagBackground);
    EXPECT_EQ(PixelAt(atRest, g.RightAxis().left() + 3, y), KsTheme::Palette().Surface);
    const QPoint far = Centre(g.CandleBody(1));
    EXPECT_EQ(PixelAt(shown, far.x(), far.y()), PixelAt(atRest, far.x(), far.y()));

    // Moving on repaints the bands and the crosshair's old and new places.
    QCoreApplication::processEvents();
    PaintRegions paints(chart);
    QTest::mouseMove(&chart, QPoint(static_cast<int>(g.BarX(1)), y + 40));
    ASSERT_EQ(chart.Crosshair().index, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.region.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.region.contains(Centre(g.Readout())));
    EXPECT_TRUE(paints.region.contains(QPoint(x0, g.VolumePane().top())));
    EXPECT_TRUE(paints.region.contains(QPoint(static_cast<int>(g.BarX(1)), g.VolumePane().top())));

    // Leaving the chart hides it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    EXPECT_FALSE(chart.Crosshair().Visible());
}

// Each moving average is drawn in its own colour of the palette, which the
// legend uses too.
TEST_P(KsChartPixels, AveragesDrawInTheirOwnColours)
{
    KsChart chart;
    chart.resize(600, 400);
    chart.SetSeries(Wave(80));
    const QImage image = RenderWidget(chart);
    const QRect pane = chart.Geometry().PricePane();
    const KsPalette& p = KsTheme::Palette();
    // The lines are smoothed: their pixels come near the colour.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40
            && std::abs(a.blue() - b.blue()) <= 40;
    };
    for (const QColor& colour : {p.Average5, p.Average10, p.Average20}) {
        int pixels = 0;
        for (int y = pane.top(); y <= pane.bottom(); ++y)
            for (int x = pane.left(); x <= pane.right(); ++x)
                pixels += near(PixelAt(image, x, y), colour);
        EXPECT_GT(pixels, 50) << colour.name().toStdString();
    }
    EXPECT_EQ(KsChartPainter::ToneColour(KsChartReadout::Tone::Average10), p.Average10);
}

// The runs of lines (rows or columns, from first to last) of image that
// hold ink, a pixel other than the panel's, across the band from `across`
// to `acrossLast`: the labels of an axis. The glyphs of one label lie at
// most a few pixels apart, so gaps of up to 4 lines join.
std::vector<std::pair<int, int>> InkRuns(const QImage& image, bool rows, int first, int last, int across,
                                         int acrossLast, const QColor& panel)
{
    std::vector<std::pair<int, int>> runs;
    for (int line = first; line <= last; ++line) {
        bool ink = false;
        for (int a = across; a <= acrossLast && !ink; ++a)
            ink = PixelAt(image, rows ? a : line, rows ? line : a) != panel;
        if (ink && !runs.empty() && runs.back().second >= line - 5)
            runs.back().second = line;
        else if (ink)
            runs.emplace_back(line, line);
    }
    return runs;
}

// Where a tag is along its axis: the lines whose pixel at `at` across the
// axis has the tag's fill.
std::pair<int, int> TagSpan(const QImage& image, bool rows, int first, int last, int at, const QColor& fill)
{
    std::pair<int, int> span{-1, -1};
    for (int line = first; line <= last; ++line) {
        if (PixelAt(image, rows ? at : line, rows ? line : at) != fill)
            continue;
        if (span.first < 0)
            span.first = line;
        span.second = line;
    }
    return span;
}

// Wherever the crosshair stands, an axis label the tag covers in part is
// hidden whole, and every other label shows: no fragment stands beside a
// tag. Checked on the price axis and the time axis, K-line and intraday.
TEST_P(KsChartPixels, NoAxisLabelShowsBesideACrosshairTag)
{
    std::vector<KsChartBar> points;
    for (int i = 0; i < 240; ++i)
        points.push_back(Bar(0, 0, 0, 10 + std::sin(i / 20.0), 100, QStringLiteral("%1:%2").arg(9 + (i + 30) / 60).arg((i + 30) % 60, 2, 10, QChar(u'0'))));
    const KsChartSeries kinds[] = {Wave(80), KsChartSeries::Intraday(points, 10)};
    for (const KsChartSeries& series : kinds) {
        SCOPED_TRACE(series.GetKind() == KsChartSeries::Kind::Intraday ? "intraday" : "K-line");
        KsChart chart;
        chart.resize(600, 400);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.SetSeries(series);
        const KsChartGeometry g = chart.Geometry();
        const QColor panel = KsTheme::Palette().Surface;
        const QColor tag = KsTheme::Palette().TagBackground;
        const QImage atRest = RenderWidget(chart);
        const QRect axis = g.RightAxis().adjusted(2, 0, -2, 0);
        const QRect time = g.TimeAxis().adjusted(0, 2, 0, -2);
        const auto priceLabels = InkRuns(atRest, true, axis.top(), axis.bottom(), axis.left(), axis.right(), panel);
        const auto timeLabels = InkRuns(atRest, false, time.left(), time.right(), time.top(), time.bottom(), panel);
        ASSERT_GE(priceLabels.size(), 3u);
        ASSERT_GE(timeLabels.size(), 3u);

        int partly = 0;
        for (int step = 0; step < 60; ++step) {
            const int x = g.PricePane().left() + 5 + step * (g.PricePane().width() - 10) / 60;
            const int y = g.PricePane().top() + 2 + step * (g.PricePane().height() - 4) / 60;
            QTest::mouseMove(&chart, QPoint(x, y));
            ASSERT_TRUE(chart.Crosshair().Visible());
            const QImage shot = RenderWidget(chart);
            const auto check = [&](bool rows, const std::vector<std::pair<int, int>>& labels, std::pair<int, int> covered,
                                   int across, int acrossLast) {
                ASSERT_GE(covered.first, 0) << "no tag";
                for (const auto& [first, last] : labels) {
                    const bool overlaps = first <= covered.second && last >= covered.first;
                    const auto ink = InkRuns(shot, rows, first, last, across, acrossLast, panel);
                    // A label's box reaches a few pixels past its ink; one
                    // clear of the tag by more than that shows.
                    const bool clear = first > covered.second + 4 || last < covered.first - 4;
                    if (clear) {
                        EXPECT_FALSE(ink.empty()) << "label at " << first << " hidden, tag " << covered.first;
                    }
                    if (!overlaps)
                        continue;
                    partly += first < covered.first || last > covered.second;
                    for (const auto& [inkFirst, inkLast] : ink)
                        EXPECT_TRUE(inkFirst >= covered.first && inkLast <= covered.second)
                            << "a fragment at " << inkFirst << "-" << inkLast << " beside the tag at " << covered.first
                            << "-" << covered.second;
                }
            };
            check(true, priceLabels, TagSpan(shot, true, axis.top(), axis.bottom(), g.RightAxis().left() + 3, tag),
                  axis.left(), axis.right());
            check(false, timeLabels, TagSpan(shot, false, time.left(), time.right(), g.TimeAxis().top() + 3, tag),
                  time.top(), time.bottom());
        }
        EXPECT_GT(partly, 5) << "the sweep never covered a label in part";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, KsChartPixels, ::testing::Values(true, false), ThemeName);

// A chart of 600 x 400 on screen.
class KsChartInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(600, 400);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }

    KsChart chart;
};

TEST_F(KsChartInput, KeysMoveTheCrosshairAndZoomAboutIt)
{
    chart.SetSeries(Wave(300));
    ASSERT_EQ(chart.View().First(), 180);
    ASSERT_EQ(chart.View().Count(), 120);

    // A click gives it the keyboard.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_TRUE(chart.hasFocus());
    QTest::keyClick(&chart, Qt::Key_Escape);
    EXPECT_FALSE(chart.Crosshair().Visible());

    struct Step {
        Qt::Key key;
        int crosshair;
        int first;
        int count;
    } steps[] = {
        {Qt::Key_Left, 299, 180, 120},   // appears on the last bar in view
        {Qt::Key_Left, 298, 180, 120},
        {Qt::Key_Right, 299, 180, 120},
        {Qt::Key_Right, 299, 180, 120},  // no bar after the last
        {Qt::Key_Up, 299, 204, 96},      // in about the crosshair
        {Qt::Key_Down, 299, 180, 120},   // and out again
        {Qt::Key_Home, 0, 0, 120},       // the view follows the crosshair
        {Qt::Key_Left, 0, 0, 120},
        {Qt::Key_End, 299, 180, 120},
    };
    for (const Step& s : steps) {
        QTest::keyClick(&chart, s.key);
        EXPECT_EQ(chart.Crosshair().index, s.crosshair) << s.key;
        EXPECT_EQ(chart.View().First(), s.first) << s.key;
        EXPECT_EQ(chart.View().Count(), s.count) << s.key;
    }
    QTest::keyClick(&chart, Qt::Key_Escape);
    EXPECT_FALSE(chart.Crosshair().Visible());
}

// What the chart shows on screen now: its window's backing store as the
// chart's own paints left it.
QImage OnScreen(KsChart& chart)
{
    return chart.screen()->grabWindow(chart.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The chart's picture made afresh from its series, view, size and crosshair.
QImage Fresh(const KsChart& chart)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    const KsChartGeometry g(chart.rect(), chart.Series(), chart.View());
    const KsChartFonts fonts{KsTheme::MakeFont(11, false), KsTheme::MakeFont(12, false), KsTheme::MakeFont(13, false)};
    KsChartPainter::PaintBase(painter, g, chart.Series(), fonts);
    KsChartPainter::PaintOverlay(painter, g, chart.Series(), KsChartPainter::LabelBoxes(g, chart.Series(), fonts),
                                 chart.Crosshair(), fonts);
    return image;
}

// The chart keeps its layout, its axis labels and its base image between
// moves. After each change the crosshair stays shown and then moves: what
// is on screen must be the picture made afresh, after the change and after
// each move, so nothing was drawn by a layout of before the change. The new
// bars keep the size and the view and differ only in price.
TEST_F(KsChartInput, MovesAfterEachChangeDrawTheFreshPicture)
{
    chart.SetSeries(Wave(300));
    PaintRegions paints(chart);
    auto settled = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.region.isEmpty(); }));
        paints.region = {};
        EXPECT_EQ(OnScreen(chart), Fresh(chart));
    };
    bool left = true;
    auto move = [&] {
        const QRect pane = chart.Geometry().PricePane();
        left = !left;
        const QPoint at(pane.left() + pane.width() * (left ? 3 : 7) / 10, pane.top() + pane.height() * (left ? 2 : 3) / 5);
        const int before = chart.Crosshair().index;
        QTest::mouseMove(&chart, at);
        ASSERT_NE(chart.Crosshair().index, before);
        settled("move");
    };
    struct Change {
        const char* name;
        std::function<void()> apply;
        bool sameViewAndSize;
    } changes[] = {
        {"zoom", [&] { QTest::keyClick(&chart, Qt::Key_Up); }, false},
        {"resize", [&] { chart.resize(520, 340); }, false},
        {"drag", [&] {
             const QPoint at = Centre(chart.Geometry().PricePane());
             const QPoint to = at + QPoint(static_cast<int>(std::lround(10 * chart.Geometry().SlotWidth())), 0);
             QTest::mousePress(&chart, Qt::LeftButton, {}, at);
             QTest::mouseMove(&chart, to);
             QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
         }, false},
        {"scroll", [&] { QTest::keyClick(&chart, Qt::Key_Home); }, false},
        {"new bars", [&] { chart.UpdateSeries(Wave(300, 30)); }, true},
    };
    settled("series");
    move();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const KsChartView view = chart.View();
        const QSize size = chart.size();
        change.apply();
        ASSERT_TRUE(chart.Crosshair().Visible());
        EXPECT_EQ(change.sameViewAndSize, chart.View() == view && chart.size() == size);
        settled("change");
        move();
        move();
    }
}

TEST_F(KsChartInput, WheelZoomsAboutTheCursorAndDragPans)
{
    chart.SetSeries(Wave(300));

    const QRect pane = chart.Geometry().PricePane();
    const QPoint at(pane.left() + pane.width() / 4, pane.center().y());
    const int under = chart.Geometry().IndexAt(at.x());
    Wheel(chart, at, 120);
    EXPECT_EQ(chart.View().Count(), 96);
    // The bar under the cursor stays under it, give or take one.
    EXPECT_NEAR(chart.Geometry().IndexAt(at.x()), under, 1);
    Wheel(chart, at, 60);
    EXPECT_EQ(chart.View().Count(), 96);  // half a notch is not a step yet
    Wheel(chart, at, 60);
    EXPECT_EQ(chart.View().Count(), 77);
    Wheel(chart, at, -240);
    EXPECT_EQ(chart.View().Count(), 120);

    // Dragging right by ten places shows ten older bars; the limits hold.
    const int first = chart.View().First();
    const double slot = chart.Geometry().SlotWidth();
    QTest::mousePress(&chart, Qt::LeftButton, {}, at);
    QTest::mouseMove(&chart, at + QPoint(static_cast<int>(std::lround(10 * slot)), 0));
    EXPECT_EQ(chart.View().First(), first - 10);
    QTest::mouseMove(&chart, at + QPoint(100000, 0));
    EXPECT_EQ(chart.View().First(), 0);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at + QPoint(100000, 0));
    QTest::mouseMove(&chart, at + QPoint(-50, 0));
    EXPECT_EQ(chart.View().First(), 0);
}

TEST_F(KsChartInput, IntradayHasNoZoomOrPan)
{
    std::vector<KsChartBar> points;
    for (int i = 0; i < 240; ++i) {
        const int minute = i < 120 ? 9 * 60 + 30 + i : 13 * 60 + i - 120;
        const QString time = QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
        points.push_back({time, 0, 0, 0, 10 + (i % 7) * 0.01, 5, 0});
    }
    chart.SetSeries(KsChartSeries::Intraday(points, 10));
    EXPECT_EQ(chart.View().Count(), 240);
    const QPoint at = Centre(chart.Geometry().PricePane());
    Wheel(chart, at, 120);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
    QTest::keyClick(&chart, Qt::Key_Up);
    EXPECT_EQ(chart.View().Count(), 240);
    EXPECT_EQ(chart.View().First(), 0);
    // 11:29 and 13:00 stand side by side across the removed lunch break.
    QTest::keyClick(&chart, Qt::Key_Home);
    for (int i = 0; i < 119; ++i)
        QTest::keyClick(&chart, Qt::Key_Right);
    ASSERT_EQ(chart.Crosshair().index, 119);
    const double before = chart.Geometry().BarX(119);
    EXPECT_NEAR(chart.Geometry().BarX(120) - before, chart.Geometry().SlotWidth(), 1e-9);
    EXPECT_TRUE(chart.ReadoutText().startsWith(QStringLiteral("11:29")));
}

// Odd series draw: candles, lines or a dot show in the pane, the price
// range is never empty.
TEST_F(KsChartInput, OddSeriesStillDraw)
{
    std::vector<KsChartBar> thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.push_back(Bar(10 + i % 5, 16, 9, 10 + (i + 2) % 5, i));
    struct Case {
        const char* name;
        KsChartSeries series;
    } cases[] = {
        {"one bar", KsChartSeries::KLine({Bar(10, 11, 9, 10.5, 5)}, false)},
        {"flat", KsChartSeries::KLine(std::vector<KsChartBar>(30, Bar(10, 10, 10, 10, 7)), false)},
        {"no volume", KsChartSeries::KLine(std::vector<KsChartBar>(30, Bar(10, 12, 9, 11, 0)), false)},
        {"a thousand bars", KsChartSeries::KLine(thousand, false)},
        {"one point", KsChartSeries::Intraday({{QStringLiteral("09:30"), 0, 0, 0, 10, 0, 0}}, kNaN)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart.SetSeries(c.series);
        const KsChartGeometry g = chart.Geometry();
        EXPECT_GT(g.High(), g.Low());
        EXPECT_FALSE(g.PriceTicks().empty());
        const QImage image = RenderWidget(chart);
        int coloured = 0;
        const QRect pane = g.PricePane();
        for (int y = pane.top(); y <= pane.bottom(); ++y)
            for (int x = pane.left(); x <= pane.right(); ++x) {
                const QColor pixel = PixelAt(image, x, y);
                coloured += pixel == KsRiseFall::Rise() || pixel == KsRiseFall::Fall()
                    || pixel == KsChartPainter::ToneColour(KsChartReadout::Tone::PriceLine)
                    || pixel == KsChartPainter::ToneColour(KsChartReadout::Tone::AverageLine);
            }
        EXPECT_GT(coloured, 0);
        EXPECT_TRUE(chart.Message().isEmpty());
    }
    // Zoomed out, all thousand bars are in view at once.
    chart.SetSeries(KsChartSeries::KLine(thousand, false));
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&chart, Qt::Key_Down);
    EXPECT_EQ(chart.View().Count(), 1000);
}

TEST_F(KsChartInput, WithoutDataTheTextStandsInTheMiddle)
{
    const QString text = QString::fromUtf8("未取到 K 线数据：unknown code");
    chart.ShowMessage(text);
    EXPECT_EQ(chart.Message(), text);
    const QImage image = RenderWidget(chart);
    const QColor panel = KsTheme::Palette().Surface;
    auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 2; x < 598; ++x)
                if (PixelAt(image, x, y) != panel)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(185, 215));
    EXPECT_FALSE(inked(2, 170));
    EXPECT_FALSE(inked(230, 398));

    // Every bar left out: the chart says how many.
    chart.SetSeries(KsChartSeries::KLine({Bar(0, 1, 1, 1, 1), Bar(1, kNaN, 1, 1, 1)}, false));
    EXPECT_EQ(chart.Message(), QString::fromUtf8("略去无效数据 2 条"));
    RenderWidget(chart);
}

} // namespace
