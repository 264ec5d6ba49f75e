#pragma once

#include <QStringList>
#include <QTreeWidgetItem>

// One row of a KsGridCtrl. The view holds its rows in the order they are
// shown; `logical` is the row's index in the order the page added them,
// which is what the grid's interface speaks, and `position` its place on
// screen, by which the view sorts its rows.
class KsGridRow : public QTreeWidgetItem {
public:
    KsGridRow(const QStringList& cells, int row) : QTreeWidgetItem(cells), logical(row), position(row) {}

    bool operator<(const QTreeWidgetItem& other) const override
    {
        return position < static_cast<const KsGridRow&>(other).position;
    }

    int logical;
    int position;
};
