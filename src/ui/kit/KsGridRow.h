#pragma once

#include "ui/kit/KsRiseFall.h"

#include <QStringList>
#include <QTreeWidgetItem>

#include <vector>

// One row of a KsGridCtrl. The view holds its rows in the order they are
// shown; `logical` is the row's index in the order the page added them,
// which is what the grid's interface speaks, and `position` its place on
// screen, by which the view sorts its rows.
class KsGridRow : public QTreeWidgetItem {
public:
    // The item data role under which the delegate reads a cell's trend.
    static constexpr int kTrendRole = Qt::UserRole + 0x100;

    KsGridRow(const QStringList& cells, int row) : QTreeWidgetItem(cells), logical(row), position(row) {}

    bool operator<(const QTreeWidgetItem& other) const override
    {
        return position < static_cast<const KsGridRow&>(other).position;
    }

    // Flat for a cell never marked.
    KsRiseFall::Trend Trend(int column) const;
    // Marks the cell; the grid repaints it.
    void SetTrend(int column, KsRiseFall::Trend trend);

    QVariant data(int column, int role) const override;

    int logical;
    int position;

private:
    // Every refresh reads and writes the trend of every cell, so the trends
    // are kept here rather than as item data, a QVariant each.
    std::vector<KsRiseFall::Trend> m_trends;
};
