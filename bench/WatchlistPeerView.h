#pragma once

#include "WatchlistPeerPainter.h"
#include "WatchlistPeerRows.h"

#include <QAbstractScrollArea>

#include <string>
#include <vector>

// The watchlist peer's table: a bare scroll area that paints the header
// band and the cells in view of its rows. It keeps the text and colour of
// each cell in view as last painted; after a reply, only the cells in view
// whose text or colour changed are repainted.
class WatchlistPeerView final : public QAbstractScrollArea {
public:
    WatchlistPeerView(const WatchlistPeerRows& rows, WatchlistPeerLook look);

    // The rows were read again: repaints the cells in view that changed.
    void ShowChanges();

    // Any cell's text and colour, in view or not.
    QString Text(int row, int column) const;
    QColor Colour(int row, int column) const;
    // How many cells are in view, wholly or in part.
    int CellsInView() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Shown {
        std::string bytes;
        WatchlistPeerRows::Move move = WatchlistPeerRows::Move::Flat;
        QString text;
    };

    // Works out the rows and columns in view after a resize or a scroll and
    // takes all their cells afresh.
    void Arrange();
    // Takes the cell's text and move into `shown`; true when either changed.
    bool Take(int row, int column, Shown& shown) const;
    Shown& ShownAt(int row, int column);
    QRect CellRect(int row, int column) const;
    const QColor& ColourOf(WatchlistPeerRows::Move move) const;

    const WatchlistPeerRows& m_rows;
    WatchlistPeerLook m_look;
    // The cells in view: rows m_firstRow to m_firstRow + m_rowsInView - 1,
    // columns m_firstColumn to m_lastColumn.
    int m_firstRow = 0;
    int m_rowsInView = 0;
    int m_firstColumn = 0;
    int m_lastColumn = -1;
    std::vector<Shown> m_shown;
};
