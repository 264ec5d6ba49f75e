/*
 * Paints the band and its buttons with whole-pixel fills and tells which button a point falls in.
 * The three button functions are the one source of the layout: Paint and HitTest both take their
 * rectangles from them, so what is drawn and what reacts stay together. Nothing is kept between
 * calls; the width and the State passed in decide the result. Paint works from back to front, and
 * PaintOutline has to come after it to stay visible.
 */
#include "ui/windows/VelTitleStrip.h"

#include "ui/kit/KsTheme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <cstdlib>

namespace VelTitleStrip {

namespace {

const QColor kCloseHover(0xC4, 0x2B, 0x1C);
const QColor kCloseGlyphHover(0xFF, 0xFF, 0xFF);

// A 1-pixel line from `from` towards `to`, the end point itself left out,
// stepped pixel by pixel so the glyphs come out the same at every scale.
void LineWithoutEnd(QPainter& painter, QPoint from, QPoint to, const QColor& colour)
{
    // Bresenham's line: dx is kept positive and dy negative, and err, their running sum, tells
    // which axis is due for a step.
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int err = dx + dy;
    QPoint p = from;
    while (p != to) {
        painter.fillRect(p.x(), p.y(), 1, 1, colour);
        // Both tests use the error from before either step, so one pass can move both axes. From
        // (0,0) to (10,10) err starts at 0, both tests hold and p goes straight to (1,1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += sy;
        }
    }
}

// The fill of the minimise or maximise button: the kit's pressed colour
// while it is held down, its hover colour while the pointer is over it.
void PaintButtonFill(QPainter& painter, const QRect& button, int which, const State& state)
{
    const KsPalette& pal = KsTheme::Palette();
    // A held button loses its fill while the pointer is off it, as neither branch applies then.
    if (state.pressed == which && state.hover == which)
        painter.fillRect(button, pal.ButtonPressedBackground);
    else if (state.hover == which)
        painter.fillRect(button, pal.ButtonHoverBackground);
}

// The close button does not come through here: its hovered glyph is white whatever the palette.
QColor GlyphColour(int which, const State& state)
{
    const KsPalette& pal = KsTheme::Palette();
    return state.hover == which ? pal.HeaderText : pal.HeaderTextSecondary;
}

// A 1-pixel outline just inside rect.
void Frame(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // QRect::right() and bottom() name the last column and row inside, so these four fills stay
    // within rect.
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
}

} // namespace

QRect MinimiseButton(int width)
{
    // 110 is the sum of the three widths, 36 + 36 + 38. At width 1240 the buttons cover x 1130 to
    // 1165, 1166 to 1201 and 1202 to 1239, with no gap or overlap.
    return QRect(width - 110, 0, 36, kHeight);
}

QRect MaximiseButton(int width)
{
    return QRect(width - 74, 0, 36, kHeight);
}

QRect CloseButton(int width)
{
    return QRect(width - 38, 0, 38, kHeight);
}

int HitTest(const QPoint& point, int width)
{
    // A point above the strip needs no test of its own, since no button rectangle contains a
    // negative y.
    if (point.y() >= kHeight)
        return HoverNone;
    if (CloseButton(width).contains(point))
        return HoverClose;
    if (MaximiseButton(width).contains(point))
        return HoverMaximise;
    if (MinimiseButton(width).contains(point))
        return HoverMinimise;
    return HoverNone;
}

void Paint(QPainter& painter, int width, const State& state)
{
    const KsPalette& pal = KsTheme::Palette();
    painter.fillRect(0, 0, width, kHeight, pal.HeaderBackground);
    // The divider takes the strip's own last row, y = 31, so it must follow the background fill.
    painter.fillRect(0, kHeight - 1, width, 1, pal.HeaderDivider);

    const QString title = QString::fromUtf8("Velmora股票交易终端");
    const QString subtitle = QString::fromUtf8("VelmoraStockAgent 终端");
    const int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const QFont& titleFont = KsTheme::Font(14, true);
    painter.setFont(titleFont);
    painter.setPen(pal.HeaderText);
    // The texts end at width - 120, 10 pixels short of the minimise button.
    painter.drawText(QRect(18, 0, width - 120 - 18, kHeight), textFlags, title);
    const int tw = QFontMetrics(titleFont).horizontalAdvance(title);
    painter.setFont(KsTheme::Font(11, false));
    painter.setPen(pal.HeaderTextSecondary);
    // The subtitle starts 10 pixels after the title, which begins at 18 and is tw wide: 18 + tw +
    // 10.
    painter.drawText(QRect(tw + 28, 0, width - 120 - (tw + 28), kHeight), textFlags, subtitle);

    const QRect minimise = MinimiseButton(width);
    const QRect maximise = MaximiseButton(width);
    const QRect close = CloseButton(width);
    PaintButtonFill(painter, minimise, HoverMinimise, state);
    PaintButtonFill(painter, maximise, HoverMaximise, state);
    if (state.hover == HoverClose)
        painter.fillRect(close, KsTheme::Blend(pal.HeaderBackground, kCloseHover, 100));

    // Right edges of the buttons are exclusive, as the layout gives them.
    const int minRight = minimise.right() + 1;
    const int closeRight = close.right() + 1;
    LineWithoutEnd(painter, QPoint(minimise.left() + 11, 16), QPoint(minRight - 11, 16),
                   GlyphColour(HoverMinimise, state));
    const QColor maxGlyph = GlyphColour(HoverMaximise, state);
    if (state.maximised) {
        // Restore: a frame with a second one showing behind its top right.
        Frame(painter, QRect(maximise.left() + 13, 13, 9, 9), maxGlyph);
        // The back frame is one path around the visible corner. Each line leaves out its end,
        // which the next one draws as its start; the last stops at x + 21, already the right edge
        // of the front frame.
        const int x = maximise.left();
        LineWithoutEnd(painter, QPoint(x + 15, 13), QPoint(x + 15, 11), maxGlyph);
        LineWithoutEnd(painter, QPoint(x + 15, 11), QPoint(x + 24, 11), maxGlyph);
        LineWithoutEnd(painter, QPoint(x + 24, 11), QPoint(x + 24, 19), maxGlyph);
        LineWithoutEnd(painter, QPoint(x + 24, 19), QPoint(x + 21, 19), maxGlyph);
    } else {
        Frame(painter, QRect(maximise.left() + 13, 11, 10, 10), maxGlyph);
    }
    const QColor closeGlyph = state.hover == HoverClose ? kCloseGlyphHover : pal.HeaderTextSecondary;
    // The two strokes mirror each other, 16 columns across and 10 rows down, so some steps move x
    // alone.
    LineWithoutEnd(painter, QPoint(close.left() + 11, 11), QPoint(closeRight - 11, 21), closeGlyph);
    LineWithoutEnd(painter, QPoint(closeRight - 11, 11), QPoint(close.left() + 11, 21), closeGlyph);
}

// Paint fills from the top left corner, so an outline drawn before it would be covered along the
// strip.
void PaintOutline(QPainter& painter, const QSize& client)
{
    const QColor border = KsTheme::Palette().Border;
    const int w = client.width();
    const int h = client.height();
    painter.fillRect(0, 0, w, 1, border);
    painter.fillRect(0, h - 1, w, 1, border);
    painter.fillRect(0, 0, 1, h, border);
    painter.fillRect(w - 1, 0, 1, h, border);
}

} // namespace VelTitleStrip
