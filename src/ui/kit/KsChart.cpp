/*
 * Keeps a series, the view on it and a crosshair, and repaints in two layers. Input handlers
 * change the view or the crosshair; a change of series, view or size goes through Invalidate,
 * which drops the layout and the base image, while a crosshair move only asks for a repaint.
 * paintEvent then copies the base image, rebuilding it if it is stale, and draws the overlay over
 * it. Geometry and Labels are computed on demand and shared by painting and hit testing.
 */
#include "ui/kit/KsChart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"

namespace {

// Qt reports wheel turns in eighths of a degree; 120 is one 15-degree notch of a common mouse
// wheel.
constexpr int kWheelStep = 120;

}

KsChart::KsChart(QWidget* parent)
    : QWidget(parent)
{
    // The paint covers the whole chart; the crosshair follows every move.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    m_fonts.axis = KsTheme::MakeFont(11, false);
    m_fonts.band = KsTheme::MakeFont(12, false);
    m_fonts.message = KsTheme::MakeFont(13, false);
}

// The crosshair and a drag under way hold bar indices of the old series, so both are dropped with
// it.
void KsChart::SetSeries(KsChartSeries series)
{
    m_series = std::move(series);
    m_message.clear();
    if (IsKLine())
        m_view.Reset(m_series.Size());
    else
        m_view.ShowAll(m_series.Size());
    m_crosshair = {};
    m_dragging = false;
    Invalidate();
}

// Falls back to SetSeries when either series is empty or the kind changes, since the old view and
// crosshair then have nothing to refer to.
void KsChart::UpdateSeries(KsChartSeries series)
{
    if (m_series.IsEmpty() || series.IsEmpty() || series.GetKind() != m_series.GetKind()) {
        SetSeries(std::move(series));
        return;
    }
    m_series = std::move(series);
    if (IsKLine())
        m_view.Retotal(m_series.Size());
    else
        m_view.ShowAll(m_series.Size());
    // The view may cover other bars now, and the painter reads the bar at this index without
    // checking it.
    if (m_crosshair.Visible())
        m_crosshair.index = std::clamp(m_crosshair.index, m_view.First(), m_view.Last());
    Invalidate();
}

void KsChart::ShowMessage(const QString& text)
{
    m_series = {};
    m_view.Reset(0);
    m_crosshair = {};
    m_message = text;
    Invalidate();
}

// A text given to ShowMessage wins; the count of omitted records appears only when there is none.
QString KsChart::Message() const
{
    if (!m_series.IsEmpty())
        return {};
    if (m_message.isEmpty() && m_series.Gaps() > 0)
        return QString::fromUtf8("略去无效数据 %1 条").arg(m_series.Gaps());
    return m_message;
}

// The cache is checked against size and view but not against the series, so code that changes
// m_series must call Invalidate. The layout is built in place with emplace because its reference
// to the series rules out assignment.
const KsChartGeometry& KsChart::Geometry() const
{
    if (!m_geometry || m_geometrySize != size() || m_geometryView != m_view) {
        m_geometry.emplace(rect(), m_series, m_view);
        m_geometrySize = size();
        m_geometryView = m_view;
        m_labels.reset();
    }
    return *m_geometry;
}

const std::vector<QRect>& KsChart::Labels() const
{
    // Must run before m_labels is tested: laying out again is what discards labels measured for
    // the old layout.
    const KsChartGeometry& geometry = Geometry();
    if (!m_labels)
        m_labels = KsChartPainter::LabelBoxes(geometry, m_series, m_fonts);
    return *m_labels;
}

QString KsChart::ReadoutText() const
{
    const int index = m_crosshair.Visible() ? m_crosshair.index : m_series.Size() - 1;
    return KsChartReadout::Joined(KsChartReadout::Readout(m_series, index));
}

QString KsChart::LegendText() const
{
    const int index = m_crosshair.Visible() ? m_crosshair.index : m_series.Size() - 1;
    return KsChartReadout::Joined(KsChartReadout::Legend(m_series, index));
}

bool KsChart::IsKLine() const
{
    return m_series.GetKind() == KsChartSeries::Kind::KLine;
}

void KsChart::Invalidate()
{
    m_geometry.reset();
    m_baseValid = false;
    update();
}

// Reuses the image while its pixel size, the theme and the rising colour are those it was painted
// with and Invalidate has not run since.
const QImage& KsChart::Base()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_baseValid && m_base.size() == pixels && m_baseDark == KsTheme::IsDark()
        && m_baseGreenRising == KsRiseFall::GreenRising())
        return m_base;
    if (m_base.size() != pixels)
        m_base = QImage(pixels, QImage::Format_RGB32);
    // Set before the painter opens, so drawing uses widget coordinates: at a ratio of 1.5 a 400 x
    // 300 chart has a 600 x 450 image.
    m_base.setDevicePixelRatio(ratio);
    QPainter painter(&m_base);
    KsChartPainter::PaintBase(painter, Geometry(), m_series, m_fonts);
    m_baseValid = true;
    m_baseDark = KsTheme::IsDark();
    m_baseGreenRising = KsRiseFall::GreenRising();
    return m_base;
}

void KsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_series.IsEmpty()) {
        KsChartPainter::PaintMessage(painter, rect(), Message(), m_fonts);
        return;
    }
    painter.drawImage(0, 0, Base());
    KsChartPainter::PaintOverlay(painter, Geometry(), m_series, Labels(), m_crosshair, m_fonts);
}

void KsChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Invalidate();
}

void KsChart::SetCrosshair(const KsChartCrosshair& crosshair)
{
    // NaN stands for a keyboard crosshair with no height of its own and never equals itself, so
    // two of them are matched separately.
    const bool sameY = (std::isnan(crosshair.y) && std::isnan(m_crosshair.y)) || crosshair.y == m_crosshair.y;
    if (crosshair.index == m_crosshair.index && sameY)
        return;
    m_crosshair = crosshair;
    // The whole chart is blitted from the base image with the overlay on
    // top: clipping the blit and the overlay to the old and new crosshair's
    // lines, tags and bands, a region of some twenty rectangles, took longer
    // than painting everything.
    update();
}

// Clamps index, so stepping past either end stays on the end bar. A bar outside the view is
// revealed first, which needs a new layout rather than a mere repaint.
void KsChart::MoveCrosshairTo(int index)
{
    if (m_series.IsEmpty())
        return;
    index = std::clamp(index, 0, m_series.Size() - 1);
    if (!m_view.Contains(index)) {
        m_view.Reveal(index);
        m_crosshair = {index, std::nan("")};
        Invalidate();
        return;
    }
    SetCrosshair({index, std::nan("")});
}

void KsChart::Zoom(int anchor, bool in)
{
    if (!IsKLine())
        return;
    const int first = m_view.First();
    const int count = m_view.Count();
    m_view.Zoom(anchor, in);
    // A zoom that leaves the view as it was costs no new layout.
    if (m_view.First() != first || m_view.Count() != count)
        Invalidate();
}

// A pan is measured from this starting point, not from the previous move, so rounding to whole
// bars does not add up.
void KsChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragX = event->position().x();
    m_dragFirst = m_view.First();
}

void KsChart::mouseMoveEvent(QMouseEvent* event)
{
    if (m_series.IsEmpty())
        return;
    const QPointF at = event->position();
    // With bars 8 pixels apart, a drag of 20 pixels to the right is 2.5 bars, rounded to 3, so the
    // view starts 3 bars earlier than at the press.
    if (m_dragging && IsKLine()) {
        // Dragging to the right brings older bars into view.
        const int bars = static_cast<int>(std::lround((at.x() - m_dragX) / Geometry().SlotWidth()));
        if (m_dragFirst - bars != m_view.First()) {
            m_view.SetFirst(m_dragFirst - bars);
            Invalidate();
            // Read after the view moved, so the index belongs to the new layout. The repaint is
            // already requested, so SetCrosshair is not needed.
            m_crosshair = {Geometry().IndexAt(at.x()), at.y()};
            return;
        }
    }
    SetCrosshair({Geometry().IndexAt(at.x()), at.y()});
}

void KsChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void KsChart::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!IsKLine())
        return;
    const int anchor = Geometry().IndexAt(event->position().x());
    // Small turns add up and the remainder is kept: three of 50 make 150, which zooms once and
    // leaves 30.
    m_wheelDelta += event->angleDelta().y();
    while (std::abs(m_wheelDelta) >= kWheelStep) {
        const bool in = m_wheelDelta > 0;
        m_wheelDelta -= in ? kWheelStep : -kWheelStep;
        Zoom(anchor, in);
    }
}

// Escape hides the crosshair, so the chart claims it ahead of any shortcut
// of its window.
bool KsChart::event(QEvent* event)
{
    // Accepting the override makes Qt deliver Escape as a normal key press, which keyPressEvent
    // handles.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void KsChart::keyPressEvent(QKeyEvent* event)
{
    const int index = m_crosshair.Visible() ? m_crosshair.index : m_view.Last();
    switch (event->key()) {
    case Qt::Key_Left:
        // With no crosshair shown, the first arrow press only places it on the last bar in view;
        // later presses step.
        MoveCrosshairTo(m_crosshair.Visible() ? index - 1 : index);
        break;
    case Qt::Key_Right:
        MoveCrosshairTo(m_crosshair.Visible() ? index + 1 : index);
        break;
    case Qt::Key_Up:
        Zoom(index, true);
        break;
    case Qt::Key_Down:
        Zoom(index, false);
        break;
    case Qt::Key_Home:
        MoveCrosshairTo(0);
        break;
    case Qt::Key_End:
        MoveCrosshairTo(m_series.Size() - 1);
        break;
    case Qt::Key_Escape:
        SetCrosshair({});
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void KsChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A drag may carry the pointer outside the chart, so the crosshair stays until a leave without
    // one.
    if (!m_dragging)
        SetCrosshair({});
}
