/*
 * Draws a chart in two layers from a finished layout. PaintBase paints what stays the same while
 * only the crosshair moves: panel, grid, axes, volumes and prices. PaintOverlay goes over it with
 * the readout and legend bands and the crosshair with its tags. LabelBoxes gives the boxes of the
 * axis labels that PaintBase draws, so that the overlay can hide the ones a tag would cut into.
 * Nothing is stored between calls, and each public paint function restores the painter it was
 * given.
 */
#include "ui/kit/KsChartPainter.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QVarLengthArray>

#include <cmath>
#include <functional>
#include <vector>

#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"

namespace KsChartPainter {

namespace {

using KsChartReadout::Tone;

constexpr int kPieceSpacing = 14;
// Shared by axis labels and crosshair tags, so a tag at a label's own height covers it from top to
// bottom.
constexpr int kTagHeight = 16;
constexpr int kMarkLength = 10;

// Rounds down for negative values too, where a plain cast goes towards zero: -0.4 gives -1, not 0.
int Floor(double value)
{
    return static_cast<int>(std::floor(value));
}

// One past the last pixel row, unlike QRect::bottom(): a pane with top 40 and height 200 gives
// 240, where bottom() gives 239.
int PaneBottom(const QRect& pane)
{
    return pane.top() + pane.height();
}

bool IsIntraday(const KsChartSeries& series)
{
    return series.GetKind() == KsChartSeries::Kind::Intraday;
}

// The outline, and the panel inside it.
void PaintPanel(QPainter& painter, const QRect& rect)
{
    const KsPalette& p = KsTheme::Palette();
    painter.fillRect(rect, p.Surface);
    painter.setPen(p.Border);
    painter.setBrush(Qt::NoBrush);
    // With a 1-pixel pen drawRect covers one pixel more than the rectangle's width and height, so
    // it is shrunk to keep the outline within rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

// Collects the lines and draws them in one call. Up to 64 fit in the array's own storage; more
// still work but are allocated.
void PaintGrid(QPainter& painter, const KsChartGeometry& g, const std::vector<double>& ticks,
               const std::vector<KsChartGeometry::TimeLabel>& times)
{
    const QRect price = g.PricePane();
    const QRect volume = g.VolumePane();
    QVarLengthArray<QLine, 64> lines;
    for (double tick : ticks) {
        const int y = static_cast<int>(std::lround(g.PriceY(tick)));
        if (y >= price.top() && y < PaneBottom(price))
            lines.append(QLine(price.left(), y, price.right(), y));
    }
    for (const KsChartGeometry::TimeLabel& label : times) {
        const int x = Floor(label.x);
        if (x < price.left() || x > price.right())
            continue;
        // Two separate pieces, so the gap between the panes stays free of vertical lines.
        lines.append(QLine(x, price.top(), x, price.bottom()));
        lines.append(QLine(x, volume.top(), x, volume.bottom()));
    }
    lines.append(QLine(price.left(), volume.top() - 1, price.right(), volume.top() - 1));
    painter.setPen(KsTheme::Palette().Border);
    painter.drawLines(lines.constData(), static_cast<int>(lines.size()));
}

// The box an axis label at height y is drawn in.
QRect AxisTextBox(const QRect& axis, double y)
{
    // Painting and LabelBoxes both use this box, so what is hidden is what was drawn. For an axis
    // at left 336, 64 wide, and y 100.4 the box starts at 340, 92 and measures 56 x 16.
    return QRect(axis.left() + 4, static_cast<int>(std::lround(y)) - kTagHeight / 2, axis.width() - 8, kTagHeight);
}

void PaintAxisText(QPainter& painter, const QRect& axis, double y, const QString& text, Qt::Alignment align)
{
    painter.drawText(AxisTextBox(axis, y), align | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// The box a label of the time axis is drawn in: centred on its x, kept
// inside the axis.
QRect TimeLabelBox(const QRect& axis, const KsChartGeometry::TimeLabel& label, const QFontMetrics& metrics)
{
    const int width = metrics.horizontalAdvance(label.text) + 2;
    // The inner max keeps the clamp's upper bound from falling below its lower one when the text
    // is wider than the axis; the label then starts at the axis's left. On an axis from 0 to 299,
    // a box 40 wide centred on 295 would start at 275 and is moved to 260.
    const int left = std::clamp(Floor(label.x) - width / 2, axis.left(), std::max(axis.left(), axis.right() + 1 - width));
    return QRect(left, axis.top(), width, axis.height());
}

// The caller sets the axis font first. A K-line gets prices at the right only; an intraday chart
// gets each tick twice, as a price at the left and a percentage at the right.
void PaintPriceAxis(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series,
                    const std::vector<double>& ticks)
{
    const KsPalette& p = KsTheme::Palette();
    const QRect price = g.PricePane();
    const int decimals = series.Decimals();
    const double preClose = series.PreClose();
    for (double tick : ticks) {
        const double y = g.PriceY(tick);
        // LabelBoxes repeats this test, and the two must agree or the overlay would blank boxes
        // that hold no label or miss ones that do.
        if (y < price.top() || y > PaneBottom(price))
            continue;
        if (!IsIntraday(series)) {
            painter.setPen(p.TextSecondary);
            PaintAxisText(painter, g.RightAxis(), y, KsChartReadout::Price(tick, decimals), Qt::AlignLeft);
            continue;
        }
        // Prices and changes above the previous close in the rising colour,
        // below it in the falling one.
        const double change = tick - preClose;
        // The tolerance is relative to the price, so a rounding error in the tick for the previous
        // close does not give it a colour or a sign: at 10.00 anything under 0.00000001 counts as
        // flat.
        const bool flat = std::abs(change) < 1e-9 * preClose;
        painter.setPen(flat ? p.TextSecondary : KsRiseFall::For(tick, preClose));
        PaintAxisText(painter, g.LeftAxis(), y, KsChartReadout::Price(tick, decimals), Qt::AlignRight);
        PaintAxisText(painter, g.RightAxis(), y, KsChartReadout::SignedPercent(flat ? 0 : change / preClose * 100),
                      Qt::AlignLeft);
    }
    painter.setPen(p.TextSecondary);
    // Centred half a label below the pane's top, so the box begins exactly at the top, the height
    // that stands for the largest volume.
    if (g.MaxVolume() > 0)
        PaintAxisText(painter, g.RightAxis(), g.VolumePane().top() + kTagHeight / 2,
                      KsChartReadout::Volume(g.MaxVolume()), Qt::AlignLeft);
}

// Widths are measured with the painter's current font, so the axis font must be set before this
// call.
void PaintTimeAxis(QPainter& painter, const KsChartGeometry& g, const std::vector<KsChartGeometry::TimeLabel>& times)
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(KsTheme::Palette().TextSecondary);
    for (const KsChartGeometry::TimeLabel& label : times)
        painter.drawText(TimeLabelBox(g.TimeAxis(), label, metrics), Qt::AlignCenter | Qt::TextSingleLine, label.text);
}

// Sorts the bars of first to last, both included, into two lists, so each colour needs one brush
// and one draw call however many bars are in view.
void PaintVolumes(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series, int first, int last)
{
    std::vector<QRect> rising;
    std::vector<QRect> falling;
    rising.reserve(last - first + 1);
    falling.reserve(last - first + 1);
    for (int i = first; i <= last; ++i) {
        const QRect bar = g.VolumeBar(i);
        if (bar.isEmpty())
            continue;
        const KsChartBar& b = series.Bar(i);
        // A minute's volume takes the colour of its move from the minute
        // before (the first from the previous close).
        const bool up = IsIntraday(series) ? b.close >= (i > 0 ? series.Bar(i - 1).close : series.PreClose())
                                           : b.close >= b.open;
        (up ? rising : falling).push_back(bar);
    }
    // Without an outline the rectangles keep their exact size; a pen would make each a pixel wider
    // and higher.
    painter.setPen(Qt::NoPen);
    painter.setBrush(KsRiseFall::Rise());
    painter.drawRects(rising.data(), static_cast<int>(rising.size()));
    painter.setBrush(KsRiseFall::Fall());
    painter.drawRects(falling.data(), static_cast<int>(falling.size()));
}

void PaintCandles(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series, int first, int last)
{
    std::vector<QRect> risingBodies;
    std::vector<QRect> fallingBodies;
    std::vector<QLine> risingWicks;
    std::vector<QLine> fallingWicks;
    for (auto* list : {&risingBodies, &fallingBodies})
        list->reserve(last - first + 1);
    for (auto* list : {&risingWicks, &fallingWicks})
        list->reserve(last - first + 1);
    for (int i = first; i <= last; ++i) {
        const KsChartBar& bar = series.Bar(i);
        // A bar that closes where it opened counts as rising, as it does in the K-line volumes.
        const bool up = bar.close >= bar.open;
        (up ? risingWicks : fallingWicks).push_back(g.Wick(i));
        (up ? risingBodies : fallingBodies).push_back(g.CandleBody(i));
    }
    const QColor rise = KsRiseFall::Rise();
    const QColor fall = KsRiseFall::Fall();
    // Wicks go first, so the bodies cover the part of each that runs through them.
    painter.setPen(rise);
    painter.drawLines(risingWicks.data(), static_cast<int>(risingWicks.size()));
    painter.setPen(fall);
    painter.drawLines(fallingWicks.data(), static_cast<int>(fallingWicks.size()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rise);
    painter.drawRects(risingBodies.data(), static_cast<int>(risingBodies.size()));
    painter.setBrush(fall);
    painter.drawRects(fallingBodies.data(), static_cast<int>(fallingBodies.size()));
}

// One line through the values of bars first..last (and one bar beyond each
// end, so the line runs on to the pane's edges); NaN values start it later.
// A line of one point is a dot.
void PaintLine(QPainter& painter, const KsChartGeometry& g, int first, int last, int size,
               const std::function<double(int)>& value, const QColor& colour)
{
    QPolygonF line;
    line.reserve(last - first + 3);
    // For bars 10 to 20 of 100 this visits 9 to 21, the 13 points reserved above. At the ends of
    // the series there is no neighbour to add.
    for (int i = std::max(0, first - 1); i <= std::min(size - 1, last + 1); ++i) {
        const double v = value(i);
        // NaN points are left out rather than breaking the line, so a gap between two values would
        // be bridged by a straight segment.
        if (!std::isnan(v))
            line.append(QPointF(g.BarX(i), g.PriceY(v)));
    }
    if (line.size() == 1)
        painter.fillRect(QRect(Floor(line[0].x()) - 1, Floor(line[0].y()) - 1, 3, 3), colour);
    if (line.size() < 2)
        return;
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
}

// Draws a short leader from the bar and the price at its end. In a pane from 0 to 400, a bar at x
// 50 gets a line from 52 to 60 and text from 62; a bar at 300 gets a line from 298 to 290, and a
// text 40 wide starts at 248.
void PaintMark(QPainter& painter, const KsChartGeometry& g, int index, double price, int decimals)
{
    const QRect pane = g.PricePane();
    const int x = Floor(g.BarX(index));
    const int y = static_cast<int>(std::lround(g.PriceY(price)));
    const QString text = KsChartReadout::Price(price, decimals);
    const int width = painter.fontMetrics().horizontalAdvance(text) + 2;
    // The mark points away from the nearer edge, so its text stays inside.
    const bool toRight = x < pane.left() + pane.width() / 2;
    const int end = toRight ? x + kMarkLength : x - kMarkLength;
    painter.setPen(KsTheme::Palette().Text);
    painter.drawLine(toRight ? x + 2 : x - 2, y, end, y);
    const QRect box(toRight ? end + 2 : end - 2 - width, y - kTagHeight / 2, width, kTagHeight);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void PaintKLine(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series, int first, int last)
{
    PaintCandles(painter, g, series, first, last);
    painter.save();
    // The average lines run one bar past each end and are cut off here. Intersecting keeps a clip
    // that the painter already has.
    painter.setClipRect(g.PricePane(), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t which = 0; which < KsChartSeries::kAveragePeriods.size(); ++which) {
        const int w = static_cast<int>(which);
        // Counts on the average tones following one another in Tone in the same order as
        // kAveragePeriods; a new period needs a tone in the matching place.
        PaintLine(painter, g, first, last, series.Size(), [&](int i) { return series.Average(w, i); },
                  ToneColour(static_cast<Tone>(static_cast<int>(Tone::Average5) + w)));
    }
    painter.restore();
    // Both indices are -1 when there is no such bar, so one test covers both. The marks come after
    // restore, so they are neither clipped to the pane nor smoothed, and they lie over the
    // averages.
    if (g.HighestBar() >= 0) {
        PaintMark(painter, g, g.HighestBar(), series.Bar(g.HighestBar()).high, series.Decimals());
        PaintMark(painter, g, g.LowestBar(), series.Bar(g.LowestBar()).low, series.Decimals());
    }
}

// Draws the previous close as a dashed line first, so the price and average lines stay readable
// where they cross it. The whole series is drawn, without regard to a range of bars.
void PaintIntraday(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series)
{
    const QRect price = g.PricePane();
    const int y = static_cast<int>(std::lround(g.PriceY(series.PreClose())));
    painter.setPen(QPen(KsTheme::Palette().TextSecondary, 1, Qt::DashLine));
    painter.drawLine(price.left(), y, price.right(), y);

    painter.save();
    painter.setClipRect(price, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    const int last = series.Size() - 1;
    PaintLine(painter, g, 0, last, series.Size(), [&](int i) { return series.Bar(i).close; },
              ToneColour(Tone::PriceLine));
    PaintLine(painter, g, 0, last, series.Size(), [&](int i) { return series.Bar(i).avg; },
              ToneColour(Tone::AverageLine));
    painter.restore();
}

// Pieces one after the other from the left of band, each in its tone.
void PaintPieces(QPainter& painter, const QRect& band, const std::vector<KsChartReadout::Piece>& pieces)
{
    const QFontMetrics metrics = painter.fontMetrics();
    int x = band.left() + KsChartGeometry::kMargin;
    for (const KsChartReadout::Piece& piece : pieces) {
        // Each piece starts where the last one's text ended plus the spacing: from band left 0,
        // texts 40 and 30 wide start at 6 and 60.
        const int width = metrics.horizontalAdvance(piece.text);
        painter.setPen(ToneColour(piece.tone));
        painter.drawText(QRect(x, band.top(), width + 1, band.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         piece.text);
        x += width + kPieceSpacing;
    }
}

// The pointer gives a height of its own; a crosshair moved by keyboard has NaN there and sits at
// the bar's close.
double CrosshairY(const KsChartGeometry& g, const KsChartSeries& series, const KsChartCrosshair& crosshair)
{
    if (!std::isnan(crosshair.y))
        return crosshair.y;
    return g.PriceY(series.Bar(crosshair.index).close);
}

// Where the crosshair's lines cross and the boxes of its tags. A box that is not needed stays a
// null rectangle, which intersects no label.
struct Tags {
    QRect time;
    QRect left;
    QRect right;
    int x = 0;
    int y = 0;
    bool horizontal = false;
};

// Works out every position before anything is painted, because the labels under the tags have to
// be blanked first. The metrics must be those of the font the tags are drawn in.
Tags TagsFor(const KsChartGeometry& g, const KsChartSeries& series, const KsChartCrosshair& crosshair,
             const QFontMetrics& metrics)
{
    Tags tags;
    tags.x = Floor(g.BarX(crosshair.index));
    tags.y = static_cast<int>(std::lround(CrosshairY(g, series, crosshair)));
    const QRect price = g.PricePane();
    const QRect volume = g.VolumePane();
    // In the gap between the panes or over the bands a height means neither a price nor a volume,
    // so only the vertical line and the time tag are shown.
    tags.horizontal = (tags.y >= price.top() && tags.y < PaneBottom(price))
        || (tags.y >= volume.top() && tags.y < PaneBottom(volume));
    const QRect axis = g.TimeAxis();
    const int width = metrics.horizontalAdvance(series.Bar(crosshair.index).label) + 10;
    const int left = std::clamp(tags.x - width / 2, axis.left(), std::max(axis.left(), axis.right() + 1 - width));
    tags.time = QRect(left, axis.top() + 1, width, kTagHeight);
    if (tags.horizontal) {
        tags.right = QRect(g.RightAxis().left() + 1, tags.y - kTagHeight / 2, g.RightAxis().width() - 2, kTagHeight);
        if (!g.LeftAxis().isEmpty())
            tags.left = QRect(g.LeftAxis().left() + 1, tags.y - kTagHeight / 2, g.LeftAxis().width() - 2, kTagHeight);
    }
    return tags;
}

// The axis labels a tag covers in part: a fragment of such a label ("0",
// "20", "3:00") beside the tag reads as a number of its own, so the whole
// label is hidden while the tag is shown.
std::vector<QRect> CoveredLabels(const std::vector<QRect>& labels, const Tags& tags)
{
    std::vector<QRect> covered;
    for (const QRect& label : labels) {
        for (const QRect& tag : {tags.left, tags.right, tags.time}) {
            if (label.intersects(tag)) {
                covered.push_back(label);
                // A label touched by two tags is listed once.
                break;
            }
        }
    }
    return covered;
}

void PaintTag(QPainter& painter, const QRect& box, const QString& text)
{
    const KsPalette& p = KsTheme::Palette();
    painter.fillRect(box, p.TagBackground);
    painter.setPen(p.TagText);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// Paints in layers: covered labels are blanked, then the lines are drawn, then the tags over the
// lines. The crosshair must be visible, as its index is used to read a bar.
void PaintCrosshair(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series,
                    const std::vector<QRect>& labels, const KsChartCrosshair& crosshair)
{
    const KsChartBar& bar = series.Bar(crosshair.index);
    const Tags tags = TagsFor(g, series, crosshair, painter.fontMetrics());
    const QRect price = g.PricePane();
    const QRect volume = g.VolumePane();
    const KsPalette& p = KsTheme::Palette();

    for (const QRect& label : CoveredLabels(labels, tags))
        painter.fillRect(label, p.Surface);
    painter.setPen(QPen(p.TextSecondary, 1, Qt::DashLine));
    painter.drawLine(tags.x, price.top(), tags.x, volume.bottom());
    if (tags.horizontal) {
        const int left = g.LeftAxis().isEmpty() ? price.left() : g.LeftAxis().left();
        painter.drawLine(left, tags.y, g.RightAxis().right(), tags.y);
        // TagsFor has already made sure the height lies in one of the two panes, so not being in
        // the price pane means the volume pane.
        const bool inPrice = tags.y < PaneBottom(price);
        // Volume grows linearly from the pane's bottom: with a maximum of 5000 in a pane from 300
        // to 400, a height of 325 reads 5000 * 75 / 100 = 3750.
        const double value = inPrice ? g.PriceAt(tags.y)
                                     : g.MaxVolume() * (PaneBottom(volume) - tags.y) / volume.height();
        const QString text = inPrice ? KsChartReadout::Price(value, series.Decimals()) : KsChartReadout::Volume(value);
        if (IsIntraday(series) && inPrice) {
            PaintTag(painter, tags.left, text);
            const double preClose = series.PreClose();
            PaintTag(painter, tags.right, KsChartReadout::SignedPercent((value - preClose) / preClose * 100));
        } else {
            PaintTag(painter, tags.right, text);
        }
    }
    PaintTag(painter, tags.time, bar.label);
}

} // namespace

// Leaves the readout and legend bands as bare panel, since their text changes with the crosshair
// and belongs to the overlay.
void PaintBase(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series, const KsChartFonts& fonts)
{
    painter.save();
    // Grown by a pixel on each side, so the outline falls just outside Bounds and the fill covers
    // all of Bounds.
    PaintPanel(painter, g.Bounds().adjusted(-1, -1, 1, 1));
    if (series.IsEmpty()) {
        painter.restore();
        return;
    }
    const std::vector<double> ticks = g.PriceTicks();
    const std::vector<KsChartGeometry::TimeLabel> times = g.TimeLabels();
    PaintGrid(painter, g, ticks, times);
    painter.setFont(fonts.axis);
    PaintPriceAxis(painter, g, series, ticks);
    PaintTimeAxis(painter, g, times);

    // IndexAt holds at the first and last bars in view, so asking at the pane's edges gives the
    // range to draw.
    const int first = IsIntraday(series) ? 0 : g.IndexAt(g.PricePane().left());
    const int last = IsIntraday(series) ? series.Size() - 1 : g.IndexAt(g.PricePane().right() + 1);
    PaintVolumes(painter, g, series, first, last);
    if (IsIntraday(series))
        PaintIntraday(painter, g, series);
    else
        PaintKLine(painter, g, series, first, last);
    painter.restore();
}

// Follows the same conditions as PaintPriceAxis and PaintTimeAxis; a label added or dropped there
// needs the same change here.
std::vector<QRect> LabelBoxes(const KsChartGeometry& g, const KsChartSeries& series, const KsChartFonts& fonts)
{
    std::vector<QRect> labels;
    if (series.IsEmpty())
        return labels;
    const QRect price = g.PricePane();
    for (double tick : g.PriceTicks()) {
        const double y = g.PriceY(tick);
        if (y < price.top() || y > PaneBottom(price))
            continue;
        labels.push_back(AxisTextBox(g.RightAxis(), y));
        if (IsIntraday(series))
            labels.push_back(AxisTextBox(g.LeftAxis(), y));
    }
    if (g.MaxVolume() > 0)
        labels.push_back(AxisTextBox(g.RightAxis(), g.VolumePane().top() + kTagHeight / 2));
    // No painter is at hand here, so the widths come from the axis font that PaintBase sets.
    const QFontMetrics metrics(fonts.axis);
    for (const KsChartGeometry::TimeLabel& label : g.TimeLabels())
        labels.push_back(TimeLabelBox(g.TimeAxis(), label, metrics));
    return labels;
}

// Goes over a finished base. The bands are filled before their text is written, so the call does
// not depend on what was there.
void PaintOverlay(QPainter& painter, const KsChartGeometry& g, const KsChartSeries& series,
                  const std::vector<QRect>& labels, const KsChartCrosshair& crosshair, const KsChartFonts& fonts)
{
    if (series.IsEmpty())
        return;
    painter.save();
    const QColor panel = KsTheme::Palette().Surface;
    painter.fillRect(g.Readout(), panel);
    painter.fillRect(g.Legend(), panel);
    // With no crosshair the bands describe the last bar of the series, even when the view is
    // panned away from it.
    const int index = crosshair.Visible() ? crosshair.index : series.Size() - 1;
    painter.setFont(fonts.band);
    PaintPieces(painter, g.Readout(), KsChartReadout::Readout(series, index));
    PaintPieces(painter, g.Legend(), KsChartReadout::Legend(series, index));
    if (crosshair.Visible()) {
        // The tags are measured with the painter's font, so it has to change from the band font
        // before the crosshair is painted.
        painter.setFont(fonts.axis);
        PaintCrosshair(painter, g, series, labels, crosshair);
    }
    painter.restore();
}

// Replaces the whole chart when there is no data. The panel takes rect as it is, so the outline
// runs along its outermost pixels.
void PaintMessage(QPainter& painter, const QRect& rect, const QString& text, const KsChartFonts& fonts)
{
    painter.save();
    PaintPanel(painter, rect);
    painter.setFont(fonts.message);
    painter.setPen(KsTheme::Palette().HintText);
    painter.drawText(rect.adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}

// Looks the colour up at each call, so it follows the current theme and rising colour.
QColor ToneColour(KsChartReadout::Tone tone)
{
    const KsPalette& p = KsTheme::Palette();
    switch (tone) {
    case Tone::Plain:
        return p.Text;
    case Tone::Muted:
        return p.TextSecondary;
    case Tone::Rise:
        return KsRiseFall::Rise();
    case Tone::Fall:
        return KsRiseFall::Fall();
    case Tone::PriceLine:
        return p.Text;
    case Tone::AverageLine:
        return p.Accent;
    case Tone::Average5:
        return p.Average5;
    case Tone::Average10:
        return p.Average10;
    case Tone::Average20:
        return p.Average20;
    }
    // Reached only by a value outside the listed tones, which is drawn as ordinary text.
    return p.Text;
}

}
