#pragma once

#include <QFont>
#include <QFontMetrics>

// The grid's spacing, shared by the painter that draws a cell, the
// delegate that sizes it and the control that sizes its header, so that a
// cell is always as large as what is drawn in it.
namespace KsGridMetrics {

// Space between a cell's edge and its text, on either side.
inline constexpr int kCellPadding = 6;

// What a row and the column header add to the line height of their font.
inline constexpr int kLineSpacing = 8;

// The height of a row, or of the header, in font.
inline int LineHeight(const QFont& font)
{
    return QFontMetrics(font).height() + kLineSpacing;
}

} // namespace KsGridMetrics
