#pragma once

#include <QString>

class QFont;
class QPainter;
class QRect;

// What a check box or radio button looks like at one moment. checked is
// fully checked only: an indeterminate box counts as not checked.
struct KsCheckBoxState {
    bool radio = false;
    bool checked = false;
    bool disabled = false;
};

namespace KsCheckBoxPainter {

// Top of the 14 x 14 box in a control of that height: centred, remainder
// dropped, so a 13-pixel control overhangs by one pixel at the bottom.
int BoxTop(int height);

// Paints the whole of rect (top at 0): Background, the box at x 2 to 16
// (a rounded square with a tick, or a circle with a dot) and the label from
// x 22, left-aligned, vertically centred, cut with an ellipsis.
void Paint(QPainter& painter, const QRect& rect, const KsCheckBoxState& state, const QString& label,
           const QFont& font);

}
