/*
 * Draws a table from a cache holding the text and move of each cell in view. A resize or a scroll
 * goes through Arrange, which works out the visible range, refills the cache and repaints the
 * whole viewport. After new data, ShowChanges compares the cache with the rows and queues the
 * rectangles of cells that differ; paintEvent later draws from the cache, not from the rows. The
 * cache is laid out by the visible range, so that range has to be settled before a cell is looked
 * up.
 */
#include "WatchlistPeerView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct Column {
    const char* heading;
    Qt::Alignment alignment;
    int width;
};

// In the order of the column numbers that WatchlistPeerRows::At takes; a column moved here has to
// move there too.
constexpr Column kColumns[WatchlistPeerRows::kColumns] = {
    {"代码", Qt::AlignLeft, 96},   {"名称", Qt::AlignLeft, 110},   {"现价", Qt::AlignRight, 76},
    {"涨跌幅", Qt::AlignRight, 80}, {"涨跌", Qt::AlignRight, 72},   {"今开", Qt::AlignRight, 72},
    {"最高", Qt::AlignRight, 72},  {"最低", Qt::AlignRight, 72},   {"昨收", Qt::AlignRight, 72},
    {"总手", Qt::AlignRight, 86},  {"买一", Qt::AlignRight, 72},   {"卖一", Qt::AlignRight, 72},
    {"买卖价差", Qt::AlignRight, 78}, {"更新", Qt::AlignLeft, 72},
};

// Where each column starts, and the width of them all.
constexpr std::array<int, WatchlistPeerRows::kColumns + 1> kColumnStarts = [] {
    std::array<int, WatchlistPeerRows::kColumns + 1> starts{};
    // A running sum: 0, 96, 206 and so on to 1102, so a column's right edge is the next entry.
    for (int c = 0; c < WatchlistPeerRows::kColumns; ++c)
        starts[c + 1] = starts[c] + kColumns[c].width;
    return starts;
}();

} // namespace

WatchlistPeerView::WatchlistPeerView(const WatchlistPeerRows& rows, WatchlistPeerLook look)
    : m_rows(rows), m_look(std::move(look))
{
    // Every pixel of the viewport is painted here.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void WatchlistPeerView::ShowChanges()
{
    QRegion changed;
    for (int r = m_firstRow; r < m_firstRow + m_rowsInView; ++r) {
        for (int c = m_firstColumn; c <= m_lastColumn; ++c) {
            // Take stores the new value as it compares, so a second call without new data queues
            // nothing.
            if (Take(r, c, ShownAt(r, c)))
                changed += CellRect(r, c);
        }
    }
    if (!changed.isEmpty())
        viewport()->update(changed);
}

QString WatchlistPeerView::Text(int row, int column) const
{
    // A blank Shown already stands for an empty, flat cell, so Take's result can be ignored.
    Shown shown;
    Take(row, column, shown);
    return shown.text;
}

QColor WatchlistPeerView::Colour(int row, int column) const
{
    Shown shown;
    Take(row, column, shown);
    return ColourOf(shown.move);
}

int WatchlistPeerView::CellsInView() const
{
    return m_rowsInView * (m_lastColumn - m_firstColumn + 1);
}

void WatchlistPeerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int x0 = horizontalScrollBar()->value();
    const int contentRight = kColumnStarts.back() - x0;
    const int contentBottom = m_look.headerHeight + m_rowsInView * m_look.rowHeight;
    // Cells cover the rest, so the background is needed only past the last column or row.
    // QRect::right() and bottom() are inclusive, hence >=. Qt clips the fill to the event's
    // region, so cells skipped below keep their pixels.
    if (area.right() >= contentRight || area.bottom() >= contentBottom)
        painter.fillRect(area, m_look.background);
    for (int c = m_firstColumn; c <= m_lastColumn; ++c) {
        const QRect heading(kColumnStarts[c] - x0, 0, kColumns[c].width, m_look.headerHeight);
        if (heading.intersects(area))
            WatchlistPeerPainter::PaintHeading(painter, heading, QString::fromUtf8(kColumns[c].heading),
                                               kColumns[c].alignment, m_look);
    }
    painter.setFont(m_look.rowFont);
    for (int r = m_firstRow; r < m_firstRow + m_rowsInView; ++r) {
        for (int c = m_firstColumn; c <= m_lastColumn; ++c) {
            const QRect cell = CellRect(r, c);
            // The region, not its bounding rectangle: two changed cells far apart would otherwise
            // redraw everything between them.
            if (!event->region().intersects(cell))
                continue;
            const Shown& shown = ShownAt(r, c);
            WatchlistPeerPainter::PaintCell(painter, cell, r, shown.text, kColumns[c].alignment,
                                            ColourOf(shown.move), m_look);
        }
    }
}

void WatchlistPeerView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Arrange();
}

// The distances are not needed, as Arrange reads the new positions from the scroll bars.
void WatchlistPeerView::scrollContentsBy(int, int)
{
    Arrange();
}

void WatchlistPeerView::Arrange()
{
    const QSize size = viewport()->size();
    const int rowsHigh = std::max(0, size.height() - m_look.headerHeight);
    const int wholeRows = rowsHigh / m_look.rowHeight;
    // Ranges are set before the values are read below, since setRange pulls a value back into
    // range. With 100 rows of 20 pixels and 610 pixels under the header, 30 rows fit whole and the
    // last first row is 70.
    verticalScrollBar()->setRange(0, std::max(0, m_rows.Count() - wholeRows));
    verticalScrollBar()->setPageStep(std::max(1, wholeRows));
    horizontalScrollBar()->setRange(0, std::max(0, kColumnStarts.back() - size.width()));
    horizontalScrollBar()->setPageStep(size.width());

    m_firstRow = verticalScrollBar()->value();
    // Rounded up to count a row cut off at the bottom: 610 pixels give 31 rows of 20, but at first
    // row 70 only 30 are left.
    m_rowsInView = std::min(m_rows.Count() - m_firstRow, (rowsHigh + m_look.rowHeight - 1) / m_look.rowHeight);
    const int x0 = horizontalScrollBar()->value();
    m_firstColumn = 0;
    // Scrolled to 100 in a viewport 300 wide, columns 1 (from 96) to 4 (from 362) are in view;
    // column 5 starts at 434, past the edge at 400.
    while (m_firstColumn < WatchlistPeerRows::kColumns - 1 && kColumnStarts[m_firstColumn + 1] <= x0)
        ++m_firstColumn;
    m_lastColumn = m_firstColumn;
    while (m_lastColumn < WatchlistPeerRows::kColumns - 1 && kColumnStarts[m_lastColumn + 1] < x0 + size.width())
        ++m_lastColumn;

    m_shown.assign(static_cast<size_t>(std::max(0, CellsInView())), Shown{});
    for (int r = m_firstRow; r < m_firstRow + m_rowsInView; ++r) {
        for (int c = m_firstColumn; c <= m_lastColumn; ++c)
            Take(r, c, ShownAt(r, c));
    }
    viewport()->update();
}

bool WatchlistPeerView::Take(int row, int column, Shown& shown) const
{
    std::array<char, 32> scratch;
    const WatchlistPeerRows::Cell cell = m_rows.At(row, column, scratch);
    if (cell.move == shown.move && cell.text == shown.bytes)
        return false;
    shown.move = cell.move;
    if (cell.text != shown.bytes) {
        // Copied because the cell's text may lie in scratch, which ends with this call.
        shown.bytes = cell.text;
        shown.text = QString::fromUtf8(cell.text.data(), static_cast<qsizetype>(cell.text.size()));
    }
    return true;
}

WatchlistPeerView::Shown& WatchlistPeerView::ShownAt(int row, int column)
{
    return m_shown[static_cast<size_t>((row - m_firstRow) * (m_lastColumn - m_firstColumn + 1)
                                       + (column - m_firstColumn))];
}

QRect WatchlistPeerView::CellRect(int row, int column) const
{
    // Rows scroll by whole rows, columns by pixels.
    return {kColumnStarts[column] - horizontalScrollBar()->value(),
            m_look.headerHeight + (row - m_firstRow) * m_look.rowHeight, kColumns[column].width, m_look.rowHeight};
}

const QColor& WatchlistPeerView::ColourOf(WatchlistPeerRows::Move move) const
{
    switch (move) {
    case WatchlistPeerRows::Move::Up:
        return m_look.up;
    case WatchlistPeerRows::Move::Down:
        return m_look.down;
    case WatchlistPeerRows::Move::Flat:
        break;
    }
    return m_look.text;
}
