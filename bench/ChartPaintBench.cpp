// Painting the history page's chart of 1000 bars, all in view, with volume
// and the three averages, at the size the page gives it (644 x 588):
//
//   BM_ChartFullPaint       the chart's painter (base and overlay, the axes,
//                           the grid and every text included) into an image,
//                           against a bare QPainter drawing the very same
//                           picture from a recording of it (PaintRecording):
//                           each rectangle, line, polyline and text run, in
//                           the same fonts and colours, with nothing left to
//                           work out. The two images are compared pixel by
//                           pixel first, so the peer is known to draw what
//                           the chart draws.
//   BM_ChartCrosshairMove   the chart widget on screen, the pointer moving
//                           from one bar to another and the repaint that
//                           follows, against a bare widget that keeps its
//                           base layer as an image and, on each move,
//                           repaints itself whole: the image, then the
//                           recorded overlay (bands, crosshair and tags) of
//                           the same bar.
//
// The chart and its peer take turns in one loop, so the ratio holds however
// loaded the machine is.
#include "PaintCounter.h"
#include "PaintRecorder.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsChartPainter.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBars = 1000;
const QSize kSize(644, 588);

KsChartSeries Thousand()
{
    std::vector<KsChartBar> bars;
    for (int i = 0; i < kBars; ++i) {
        const double close = 20 + 4 * std::sin(i / 23.0) + std::sin(i / 3.0);
        const double open = close + ((i * 7) % 5 - 2) * 0.15;
        bars.push_back({QStringLiteral("2024-01-%1").arg(i % 28 + 1), open, std::max(open, close) + 0.2,
                        std::min(open, close) - 0.2, close, 1000.0 + (i * 37) % 500, 0});
    }
    return KsChartSeries::KLine(bars, false);
}

KsChartView AllInView(int total)
{
    KsChartView view;
    view.Reset(total);
    while (view.Count() < total)
        view.Zoom(view.Last(), false);
    return view;
}

// What the chart's painter draws for series in view at kSize: the base
// and, over it, the overlay with `crosshair`.
PaintRecording Record(const KsChartSeries& series, const KsChartView& view, const KsChartCrosshair& crosshair,
                      const KsChartFonts& fonts, bool base)
{
    PaintRecorder recorder(kSize);
    {
        QPainter painter(&recorder);
        const KsChartGeometry g(QRect(QPoint(0, 0), kSize), series, view);
        if (base)
            KsChartPainter::PaintBase(painter, g, series, fonts);
        KsChartPainter::PaintOverlay(painter, g, series, KsChartPainter::LabelBoxes(g, series, fonts), crosshair, fonts);
    }
    return recorder.Recording();
}

// The share of pixels in which two images of one size differ.
double DifferingShare(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            differing += p[column] != q[column];
    }
    return double(differing) / (double(x.width()) * x.height());
}

// Anti-aliased text and lines drawn by another route may differ in a few
// edge pixels; more than this and the peer draws another picture.
constexpr double kMostDiffering = 0.01;

// The crosshair's peer: a bare widget that caches its base layer as an
// image, and on each move repaints whole, the image and then the recorded
// overlay of the bar under the pointer (the left or right one).
class CachedBaseWidget : public QWidget {
public:
    CachedBaseWidget(QImage base, std::vector<PaintRecording> overlays)
        : m_base(std::move(base)), m_overlays(std::move(overlays))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        resize(kSize);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_shown = event->position().x() < width() / 2 ? 0 : 1;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_base);
        m_overlays[m_shown].Replay(painter);
    }

private:
    QImage m_base;
    std::vector<PaintRecording> m_overlays;
    size_t m_shown = 0;
};

// The mean time of each side per iteration and their ratio.
void Report(benchmark::State& state, Clock::duration chartTime, Clock::duration bareTime)
{
    const double n = static_cast<double>(state.iterations());
    const double chartMs = std::chrono::duration<double, std::milli>(chartTime).count() / n;
    const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count() / n;
    state.counters["chart_ms"] = chartMs;
    state.counters["peer_ms"] = bareMs;
    state.counters["ratio"] = chartMs / bareMs;
}

void BM_ChartFullPaint(benchmark::State& state)
{
    const KsChartSeries series = Thousand();
    const KsChartView view = AllInView(series.Size());
    const KsChartFonts fonts{KsTheme::MakeFont(11, false), KsTheme::MakeFont(12, false), KsTheme::MakeFont(13, false)};
    const PaintRecording picture = Record(series, view, KsChartCrosshair(), fonts, true);
    QImage chartImage(kSize, QImage::Format_RGB32);
    QImage bareImage(kSize, QImage::Format_RGB32);

    Clock::duration chartTime{};
    Clock::duration bareTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            QPainter painter(&chartImage);
            const KsChartGeometry g(chartImage.rect(), series, view);
            KsChartPainter::PaintBase(painter, g, series, fonts);
            KsChartPainter::PaintOverlay(painter, g, series, KsChartPainter::LabelBoxes(g, series, fonts),
                                         KsChartCrosshair(), fonts);
        }
        const auto middle = Clock::now();
        {
            QPainter painter(&bareImage);
            picture.Replay(painter);
        }
        const auto end = Clock::now();
        chartTime += middle - start;
        bareTime += end - middle;
        benchmark::DoNotOptimize(chartImage.constBits());
        benchmark::DoNotOptimize(bareImage.constBits());
    }
    const double differing = DifferingShare(chartImage, bareImage);
    if (differing > kMostDiffering) {
        state.SkipWithError("the peer's picture is not the chart's");
        return;
    }
    state.counters["texts"] = static_cast<double>(picture.Texts().size());
    state.counters["differing_pixels"] = differing;
    Report(state, chartTime, bareTime);
}
BENCHMARK(BM_ChartFullPaint)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

// Moves the pointer over `widget` to `at` and handles the repaint.
void MoveTo(QWidget& widget, const QPointF& at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    QCoreApplication::processEvents();
}

void BM_ChartCrosshairMove(benchmark::State& state)
{
    KsChart chart;
    chart.resize(kSize);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart)) {
        state.SkipWithError("the chart was not shown");
        return;
    }
    chart.SetSeries(Thousand());
    while (chart.View().Count() < kBars)
        QTest::keyClick(&chart, Qt::Key_Down);
    QCoreApplication::processEvents();
    const KsChartGeometry g = chart.Geometry();
    const int y = g.PricePane().center().y();
    const int xs[] = {g.PricePane().left() + g.PricePane().width() / 3, g.PricePane().left() + g.PricePane().width() * 2 / 3};

    // The peer draws what the chart showed at each of the two bars.
    const KsChartFonts fonts{KsTheme::MakeFont(11, false), KsTheme::MakeFont(12, false), KsTheme::MakeFont(13, false)};
    QImage base(kSize, QImage::Format_RGB32);
    {
        QPainter painter(&base);
        Record(chart.Series(), chart.View(), KsChartCrosshair(), fonts, true).Replay(painter);
    }
    std::vector<PaintRecording> overlays;
    for (int x : xs) {
        MoveTo(chart, QPointF(x, y));
        overlays.push_back(Record(chart.Series(), chart.View(), chart.Crosshair(), fonts, false));
    }
    CachedBaseWidget peer(base, overlays);
    peer.show();
    if (!QTest::qWaitForWindowExposed(&peer)) {
        state.SkipWithError("the peer was not shown");
        return;
    }
    const PaintCounter* paints = new PaintCounter(&chart);
    const PaintCounter* peerPaints = new PaintCounter(&peer);

    Clock::duration chartTime{};
    Clock::duration bareTime{};
    int turn = 0;
    for (auto _ : state) {
        const QPointF at(xs[turn++ % 2], y);
        const auto start = Clock::now();
        MoveTo(chart, at);
        const auto middle = Clock::now();
        MoveTo(peer, at);
        const auto end = Clock::now();
        chartTime += middle - start;
        bareTime += end - middle;
    }
    if (paints->Count() < state.iterations() / 2 || peerPaints->Count() < state.iterations() / 2) {
        state.SkipWithError("the crosshair moves were not repainted");
        return;
    }
    const double differing = DifferingShare(chart.grab().toImage(), peer.grab().toImage());
    if (differing > kMostDiffering) {
        state.SkipWithError("the peer's picture is not the chart's");
        return;
    }
    state.counters["differing_pixels"] = differing;
    Report(state, chartTime, bareTime);
}
BENCHMARK(BM_ChartCrosshairMove)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

} // namespace
