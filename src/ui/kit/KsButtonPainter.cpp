/*
 * Turns a snapshot of a button's state into three colours and draws the button with them. Paint
 * fills the whole rectangle with the surround, then draws the rounded body and the text on top,
 * and leaves the painter as it found it. Palette and colour scheme are read at each call, so a
 * repaint is enough to follow a change of either.
 */
#include "ui/kit/KsButtonPainter.h"

#include "ui/kit/KsTheme.h"

#include <QPainter>
#include <QRect>

namespace {

struct ButtonColours {
    QColor fill;
    QColor border;
    QColor text;
};

// Each test returns at once, so their order is the precedence. A disabled button with a trend
// never reaches the trend colours.
ButtonColours ColoursFor(const KsButtonState& state)
{
    const KsPalette& p = KsTheme::Palette();
    if (state.disabled)
        return {p.DisabledBackground, p.DisabledBorder, p.DisabledText};
    // A Flat trend or the Plain scheme falls through to the ordinary primary colours below.
    const bool moved = state.trend != KsRiseFall::Trend::Flat && KsRiseFall::CurrentScheme() != KsRiseFall::Scheme::Plain;
    if (state.primary && moved) {
        // The fill stays what it says; hover and press show in the border.
        const QColor fill = KsRiseFall::CellText(state.trend);
        const QColor border = state.pressed || state.hovered ? KsTheme::Blend(fill, p.PrimaryText, 40) : fill;
        return {fill, border, p.PrimaryText};
    }
    if (state.primary) {
        if (state.pressed)
            return {p.PrimaryPressed, p.PrimaryPressed, p.PrimaryText};
        if (state.hovered) {
            const QColor hover = KsTheme::Blend(p.PrimaryBackground, p.PrimaryPressed, 30);
            return {hover, hover, p.PrimaryText};
        }
        return {p.PrimaryBackground, p.PrimaryBackground, p.PrimaryText};
    }
    if (state.pressed)
        return {p.ButtonPressedBackground, p.Accent, p.ButtonText};
    if (state.hovered)
        return {p.ButtonHoverBackground, p.Accent, p.ButtonText};
    return {p.ButtonBackground, p.ButtonBorder, p.ButtonText};
}

}

namespace KsButtonPainter {

void Paint(QPainter& painter, const QRect& rect, const KsButtonState& state, const QString& text,
           const QFont& font)
{
    const KsPalette& p = KsTheme::Palette();
    const ButtonColours colours = ColoursFor(state);

    painter.save();
    // KsButton declares its button opaque to Qt, so the corners outside the rounded body must be
    // filled here or they keep old pixels.
    painter.fillRect(rect, state.onDialog ? p.Background : p.Surface);

    // The 1-pixel border runs along the outermost pixels; corners are
    // quarter circles of a 10 x 10 ellipse.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.border, 1));
    painter.setBrush(colours.fill);
    // A pen is centred on its path, so half a pixel of inset puts the border on whole pixels: in a
    // width of 80 the path runs from 0.5 to 79.5 and the stroke stays within 0 to 80.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    painter.setFont(font);
    painter.setPen(colours.text);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

}
