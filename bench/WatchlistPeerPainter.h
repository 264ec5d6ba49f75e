#pragma once

#include "WatchlistPeerLook.h"

#include <QRect>
#include <QString>

class QPainter;

// The drawing of the watchlist peer's table.
namespace WatchlistPeerPainter {

// One heading of the header band.
void PaintHeading(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment,
                  const WatchlistPeerLook& look);

// One cell: the row's background, odd rows a shade apart, and the text in
// `colour`.
void PaintCell(QPainter& painter, const QRect& rect, int row, const QString& text, Qt::Alignment alignment,
               const QColor& colour, const WatchlistPeerLook& look);

} // namespace WatchlistPeerPainter
