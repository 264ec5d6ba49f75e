#pragma once

#include <QRect>

#include "ui/pages/VelTicksView.h"

class QFont;
class QPainter;

namespace VelTicksPainter {

// How many trade rows fit under the heading of a list of that height.
int VisibleRows(int height);

// Paints the whole of rect: the page background, the heading (时间, 价格,
// 手) in TextSecondary over a Border line, then the rows from view.first:
// the time in TextSecondary, the price and the 手 with the side's letter in
// Text, or in the rising and falling colours while a colour scheme is
// chosen. Without rows, "暂无成交" in HintText. A focused list gets a frame
// in Accent.
void Paint(QPainter& painter, const QRect& rect, const VelTicksView& view, const QFont& font);

} // namespace VelTicksPainter
