#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

// The band the main window draws across the top of its client area in
// place of a platform caption: title, subtitle, a minimise, a maximise (or
// restore) and a close button. These routines only draw and measure; the
// window keeps the hover and pressed state and handles the pointer.
namespace VelTitleStrip {

inline constexpr int kHeight = 32;

enum Hover { HoverNone = 0, HoverMinimise = 1, HoverClose = 2, HoverMaximise = 3 };

// The caption buttons for a client width: minimise from x = width - 110 to
// width - 74, maximise from width - 74 to width - 38, close from
// width - 38 to width, all over the strip's height.
QRect MinimiseButton(int width);
QRect MaximiseButton(int width);
QRect CloseButton(int width);

// Which caption button holds point: HoverClose, HoverMaximise,
// HoverMinimise or HoverNone (also for any point below the strip).
int HitTest(const QPoint& point, int width);

// What the strip shows besides the width: the button under the pointer,
// the one held down (HoverNone when none), and whether the window is
// maximised, which turns the maximise glyph into the restore one.
struct State {
    int hover = HoverNone;
    int pressed = HoverNone;
    bool maximised = false;
};

// The strip for a client width in the given state.
void Paint(QPainter& painter, int width, const State& state);

// The 1-pixel outline along the edges of the whole client area.
void PaintOutline(QPainter& painter, const QSize& client);

} // namespace VelTitleStrip
