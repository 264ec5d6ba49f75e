// Painting the history page's chart of 1000 bars, all in view, with volume
// and the three averages, at the size the page gives it (644 x 588):
//
//   BM_ChartFullPaint       the chart's painter (base and overlay, the axes
//                           and their texts included) into an image
//   BM_ChartCrosshairMove   the chart widget on screen, the pointer moving
//                           from one bar to another and the repaint that
//                           follows (only the bands and the two crosshairs)
//
// each against the same yardstick: a bare QPainter program that fills the
// image and draws the same candle bodies, wicks, volume bars and average
// polylines, from coordinates worked out beforehand, with the same render
// hints. The chart and the yardstick take turns in one loop, so the ratio
// holds however loaded the machine is.
#include "PaintCounter.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsChartPainter.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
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

// The yardstick's picture: what the chart draws of shapes, with nothing
// left to work out.
struct BarePicture {
    std::vector<QRect> risingBodies, fallingBodies, risingVolumes, fallingVolumes;
    std::vector<QLine> risingWicks, fallingWicks;
    std::vector<QPolygonF> averages;

    BarePicture(const KsChartGeometry& g, const KsChartSeries& series, const KsChartView& view)
    {
        for (int i = view.First(); i <= view.Last(); ++i) {
            const bool up = series.Bar(i).close >= series.Bar(i).open;
            (up ? risingBodies : fallingBodies).push_back(g.CandleBody(i));
            (up ? risingWicks : fallingWicks).push_back(g.Wick(i));
            (up ? risingVolumes : fallingVolumes).push_back(g.VolumeBar(i));
        }
        for (int which = 0; which < 3; ++which) {
            QPolygonF line;
            for (int i = view.First(); i <= view.Last(); ++i) {
                const double value = series.Average(which, i);
                if (!std::isnan(value))
                    line.append(QPointF(g.BarX(i), g.PriceY(value)));
            }
            averages.push_back(line);
        }
    }

    void Paint(QImage& image) const
    {
        const KsPalette& p = KsTheme::Palette();
        QPainter painter(&image);
        painter.fillRect(image.rect(), p.Surface);
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.Rise);
        painter.drawRects(risingVolumes.data(), static_cast<int>(risingVolumes.size()));
        painter.setBrush(p.Fall);
        painter.drawRects(fallingVolumes.data(), static_cast<int>(fallingVolumes.size()));
        painter.setPen(p.Rise);
        painter.drawLines(risingWicks.data(), static_cast<int>(risingWicks.size()));
        painter.setPen(p.Fall);
        painter.drawLines(fallingWicks.data(), static_cast<int>(fallingWicks.size()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.Rise);
        painter.drawRects(risingBodies.data(), static_cast<int>(risingBodies.size()));
        painter.setBrush(p.Fall);
        painter.drawRects(fallingBodies.data(), static_cast<int>(fallingBodies.size()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        for (const QPolygonF& line : averages) {
            painter.setPen(QPen(p.Text, 1));
            painter.drawPolyline(line);
        }
    }
};

// The mean time of each side per iteration and their ratio.
void Report(benchmark::State& state, Clock::duration chartTime, Clock::duration bareTime)
{
    const double n = static_cast<double>(state.iterations());
    const double chartMs = std::chrono::duration<double, std::milli>(chartTime).count() / n;
    const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count() / n;
    state.counters["chart_ms"] = chartMs;
    state.counters["bare_qpainter_ms"] = bareMs;
    state.counters["ratio"] = chartMs / bareMs;
}

void BM_ChartFullPaint(benchmark::State& state)
{
    const KsChartSeries series = Thousand();
    const KsChartView view = AllInView(series.Size());
    const KsChartFonts fonts{KsTheme::MakeFont(11, false), KsTheme::MakeFont(12, false), KsTheme::MakeFont(13, false)};
    const BarePicture bare(KsChartGeometry(QRect(QPoint(0, 0), kSize), series, view), series, view);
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
            KsChartPainter::PaintOverlay(painter, g, series, KsChartCrosshair(), fonts);
        }
        const auto middle = Clock::now();
        bare.Paint(bareImage);
        const auto end = Clock::now();
        chartTime += middle - start;
        bareTime += end - middle;
        benchmark::DoNotOptimize(chartImage.constBits());
        benchmark::DoNotOptimize(bareImage.constBits());
    }
    Report(state, chartTime, bareTime);
}
BENCHMARK(BM_ChartFullPaint)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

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
    const BarePicture bare(g, chart.Series(), chart.View());
    QImage bareImage(kSize, QImage::Format_RGB32);
    const int y = g.PricePane().center().y();
    const int xs[] = {g.PricePane().left() + g.PricePane().width() / 3, g.PricePane().left() + g.PricePane().width() * 2 / 3};
    const PaintCounter* paints = new PaintCounter(&chart);

    Clock::duration chartTime{};
    Clock::duration bareTime{};
    int turn = 0;
    for (auto _ : state) {
        const QPointF at(xs[turn++ % 2], y);
        const auto start = Clock::now();
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &move);
        QCoreApplication::processEvents();
        const auto middle = Clock::now();
        bare.Paint(bareImage);
        const auto end = Clock::now();
        chartTime += middle - start;
        bareTime += end - middle;
        benchmark::DoNotOptimize(bareImage.constBits());
    }
    if (paints->Count() < state.iterations() / 2) {
        state.SkipWithError("the crosshair moves were not repainted");
        return;
    }
    Report(state, chartTime, bareTime);
}
BENCHMARK(BM_ChartCrosshairMove)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

} // namespace
