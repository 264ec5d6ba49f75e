#pragma once

#include <QRegion>
#include <QStyledItemDelegate>

// Draws the cells of a KsGridCtrl: whole rows in one background chosen by
// row index and selection, text in the view's (row) font, aligned like the
// column heading, in the colour of the cell's trend. No focus frame.
class KsGridCtrlDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The region a viewport repaints, in its coordinates, while the grid
    // paints it (null otherwise). A cell outside it is not drawn: what it
    // would draw is clipped away, and a tree view given several rectangles
    // repaints the whole rows they touch, where only a few cells changed.
    void SetRepainted(const QRegion* region) { m_repainted = region; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QRegion* m_repainted = nullptr;
};
