#pragma once

#include <QRect>
#include <QStringList>

#include <vector>

class QFont;
class QPainter;

// What a segmented switch shows at one moment.
struct KsSegmentSwitchState {
    QStringList texts;
    int selected = 0;
    int hovered = -1;
    bool focused = false;
};

namespace KsSegmentSwitchPainter {

// The segments' rectangles: rect cut into equal parts, left to right.
std::vector<QRect> Segments(const QRect& rect, int count);

// Paints the whole of rect like a button row: the surround in Background, a
// rounded body in ButtonBackground with a ButtonBorder outline (Accent while
// it has the focus), the selected segment filled in PrimaryBackground with
// PrimaryText, a hovered one in ButtonHoverBackground, 1-pixel dividers.
void Paint(QPainter& painter, const QRect& rect, const KsSegmentSwitchState& state, const QFont& font);

}
