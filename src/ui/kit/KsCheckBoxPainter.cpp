/*
 * Paints a check box or radio button in the theme's colours from a state the caller has worked
 * out. Paint fills the background, picks the border and mark colours, draws the box and then the
 * label, and gives the painter back with the settings it came with.
 */
#include "ui/kit/KsCheckBoxPainter.h"

#include "ui/kit/KsTheme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointF>
#include <QRect>

namespace KsCheckBoxPainter {

int BoxTop(int height)
{
    // A height of 20 gives 3; a height of 13 gives -1 / 2, which C++ cuts to 0.
    return (height - 14) / 2;
}

void Paint(QPainter& painter, const QRect& rect, const KsCheckBoxState& state, const QString& label,
           const QFont& font)
{
    const KsPalette& p = KsTheme::Palette();
    const int y0 = BoxTop(rect.height());

    painter.save();
    painter.fillRect(rect, p.Background);

    QColor border;
    if (state.checked)
        border = state.disabled ? p.DisabledText : p.Accent;
    else
        border = state.disabled ? p.DisabledBorder : p.CheckBorder;
    const QColor mark = state.disabled ? p.DisabledText : p.Accent;

    // The box covers the pixels x 2..15 and y y0..y0 + 13; its 1-pixel
    // outline is centred on the outermost of them.
    const QRectF box(2.5, y0 + 0.5, 13, 13);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    if (state.radio) {
        painter.setBrush(p.EditBackground);
        painter.drawEllipse(box);
        if (state.checked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark);
            // The dot shares the circle's centre: across, 6 + 3 and 2.5 + 6.5 are both 9; down,
            // both come to y0 + 7.
            painter.drawEllipse(QRectF(6, y0 + 4, 6, 6));
        }
    } else {
        QColor fill = p.EditBackground;
        if (state.checked)
            fill = state.disabled ? p.DisabledBackground : p.Accent;
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 3, 3);
        if (state.checked) {
            const QPointF tick[] = {{5, y0 + 7.0}, {8, y0 + 10.0}, {13, y0 + 4.0}};
            painter.setPen(QPen(state.disabled ? p.DisabledText : p.PrimaryText, 2, Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(tick, 3);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    // right() is the last pixel inside rect, hence the + 1; a control narrower than 22 pixels gets
    // a label width of 0 instead of a negative one.
    const QRect labelRect(22, rect.top(), qMax(0, rect.right() + 1 - 22), rect.height());
    painter.setFont(font);
    painter.setPen(state.disabled ? p.DisabledText : p.Text);
    // Measured after setFont, so the cut fits the font the label is drawn in.
    const QString shown = painter.fontMetrics().elidedText(label, Qt::ElideRight, labelRect.width());
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

}
