/*
 * Draws the table piece by piece: a call fills its whole rectangle, which wipes the old text, then
 * writes a single line inside the padding.
 */
#include "WatchlistPeerPainter.h"

#include <QPainter>

namespace WatchlistPeerPainter {

namespace {

void PaintText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment, int padding)
{
    painter.drawText(rect.adjusted(padding, 0, -padding, 0), alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

void PaintHeading(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment,
                  const WatchlistPeerLook& look)
{
    painter.fillRect(rect, look.headerBackground);
    painter.setFont(look.headerFont);
    painter.setPen(look.headerText);
    PaintText(painter, rect, text, alignment, look.padding);
}

void PaintCell(QPainter& painter, const QRect& rect, int row, const QString& text, Qt::Alignment alignment,
               const QColor& colour, const WatchlistPeerLook& look)
{
    // Rows count from 0, so row 1 is the first shaded one. The row font must already be set on the
    // painter, as only PaintHeading sets a font.
    painter.fillRect(rect, row % 2 == 1 ? look.alternateRow : look.row);
    painter.setPen(colour);
    PaintText(painter, rect, text, alignment, look.padding);
}

} // namespace WatchlistPeerPainter
