#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include "ui/kit/KsGridSortOrder.h"
#include "ui/kit/KsRiseFall.h"

class QFont;
class QPainter;

// One column heading as laid out in the header.
struct KsGridHeaderSection {
    QRect rect;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    // How the rows are sorted by this column.
    KsGridSort sort = KsGridSort::None;
};

namespace KsGridCtrlPainter {

// Where the hint of an empty table stands: 30 pixels below the top of the
// list's client area (which includes the column header), full width.
QRect HintRect(const QRect& client);

// The list's own background, shown below the last row.
void PaintBackground(QPainter& painter, const QRect& rect);

// One cell of row: the row's background (selected, odd or even) and its
// text in KsRiseFall::CellText(trend) (GridText unless the user colours
// changes), cut with an ellipsis when the column is too narrow.
void PaintCell(QPainter& painter, const QRect& cell, int row, bool selected, const QString& text,
               Qt::Alignment alignment, const QFont& font, KsRiseFall::Trend trend);

// The hint of an empty table: one line at the top of HintRect(client),
// centred, in HintText.
void PaintEmptyHint(QPainter& painter, const QRect& client, const QString& text, const QFont& font);

// The sort triangle of a heading: kSortMarkWidth pixels wide, half as high
// (rounded up), kCellPadding from the right edge of section, centred
// vertically.
inline constexpr int kSortMarkWidth = 9;
QRect SortMarkRect(const QRect& section);

// The list's 1-pixel outline in Border along the edges of rect.
void PaintFrame(QPainter& painter, const QRect& rect);

// The column header band: GridHeaderBackground with the headings in
// GridHeaderText and a faint divider after each column. The column the rows
// are sorted by shows a triangle in GridHeaderText at the right of its
// heading, pointing down when the largest value is first, up when the
// smallest is; the heading's text keeps clear of it.
void PaintHeader(QPainter& painter, const QRect& rect, const QList<KsGridHeaderSection>& sections,
                 const QFont& font);

}
