#pragma once

#include <QString>

#include "ui/kit/KsRiseFall.h"

class QFont;
class QPainter;
class QRect;

// What a button looks like at one moment.
struct KsButtonState {
    bool primary = false;
    bool hovered = false;
    bool pressed = false;
    bool disabled = false;
    // The button stands on a dialog (or on no window at all): its corners
    // show Background; on any other window they show Surface.
    bool onDialog = true;
    // A primary button's move (KsButton::SetTrend): with a colour scheme
    // chosen its fill is the rising or falling text colour, which the
    // primary text colour reads on at 4.5:1 or more in both themes.
    KsRiseFall::Trend trend = KsRiseFall::Trend::Flat;
};

namespace KsButtonPainter {

// Paints the whole of rect: the surround, a rounded body with a 1-pixel
// border and the text centred on one line. Disabled wins over pressed,
// pressed over hovered; a disabled primary button looks like a disabled
// normal one. An "&" in text is drawn as itself.
void Paint(QPainter& painter, const QRect& rect, const KsButtonState& state, const QString& text,
           const QFont& font);

}
