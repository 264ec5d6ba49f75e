#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <limits>
#include <vector>

#include "ui/kit/KsChartGeometry.h"
#include "ui/kit/KsChartReadout.h"

class QColor;
class QPainter;

// The fonts of a chart, made once by the chart.
struct KsChartFonts {
    QFont axis;     // axis labels, tags, the high and low marks
    QFont band;     // readout and legend
    QFont message;  // the text of a chart without data
};

// Where the crosshair stands: on bar index (-1: hidden), its horizontal
// line at y, or at the bar's close when y is NaN (the keyboard moves it).
struct KsChartCrosshair {
    int index = -1;
    double y = std::numeric_limits<double>::quiet_NaN();

    bool Visible() const { return index >= 0; }
};

// The chart's drawing, in two layers so that a moving crosshair paints only
// what changed over a kept image: the base (everything fixed for a series, a
// view and a size) and the overlay on top of it (the readout and legend bands, the
// crosshair and its tags). Colours come from the theme at each call: the
// palette for the panel, grid, axes, crosshair and texts, KsRiseFall for
// rising and falling bars.
namespace KsChartPainter {

// Background and outline, grid, axes and their labels, the volume bars,
// and the candles with their averages and the high and low marks (K-line)
// or the price, average and previous-close lines (intraday).
void PaintBase(QPainter& painter, const KsChartGeometry& geometry, const KsChartSeries& series,
               const KsChartFonts& fonts);
// The boxes of the axis labels PaintBase draws. They change only with the
// layout, so the chart keeps them with it for the overlay to hide those a
// crosshair tag covers.
std::vector<QRect> LabelBoxes(const KsChartGeometry& geometry, const KsChartSeries& series, const KsChartFonts& fonts);
// The readout and legend of the crosshair's bar (the last bar while it is
// hidden), then the crosshair lines and their tags on the axes, hiding the
// labels (LabelBoxes) a tag covers.
void PaintOverlay(QPainter& painter, const KsChartGeometry& geometry, const KsChartSeries& series,
                  const std::vector<QRect>& labels, const KsChartCrosshair& crosshair, const KsChartFonts& fonts);
// A chart without data: the panel with text centred in it.
void PaintMessage(QPainter& painter, const QRect& rect, const QString& text, const KsChartFonts& fonts);

// The colour of a readout or legend tone in the current theme.
QColor ToneColour(KsChartReadout::Tone tone);

}
