#pragma once

#include <QStyledItemDelegate>

// Draws the cells of a KsGridCtrl: whole rows in one background chosen by
// row index and selection, text in the view's (row) font, aligned like the
// column heading, in the colour of the cell's trend. No focus frame.
class KsGridCtrlDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
