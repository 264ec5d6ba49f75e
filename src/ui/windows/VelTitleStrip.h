#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

// The band the main window draws across the top of its client area in
// place of a platform caption: title, subtitle, a minimise and a close
// button. These routines only draw and measure; the window keeps the hover
// state and handles the pointer.
namespace VelTitleStrip {

inline constexpr int kHeight = 32;

enum Hover { HoverNone = 0, HoverMinimise = 1, HoverClose = 2 };

// The caption buttons for a client width: minimise from x = width - 74 to
// width - 38, close from width - 38 to width, both over the strip's height.
QRect MinimiseButton(int width);
QRect CloseButton(int width);

// Which caption button holds point: HoverClose, HoverMinimise or HoverNone
// (also for any point below the strip).
int HitTest(const QPoint& point, int width);

// The strip for a client width with the given button under the pointer.
void Paint(QPainter& painter, int width, int hover);

// The 1-pixel outline along the edges of the whole client area.
void PaintOutline(QPainter& painter, const QSize& client);

} // namespace VelTitleStrip
