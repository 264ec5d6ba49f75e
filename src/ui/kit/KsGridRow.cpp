/*
 * Holds a row's trends in a vector that grows on demand and serves them through data() beside the
 * item data of QTreeWidgetItem.
 */
#include "ui/kit/KsGridRow.h"

KsRiseFall::Trend KsGridRow::Trend(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_trends.size()))
        return KsRiseFall::Trend::Flat;
    return m_trends[column];
}

void KsGridRow::SetTrend(int column, KsRiseFall::Trend trend)
{
    if (column < 0)
        return;
    // Marking column 3 of an unmarked row makes four entries, 0 to 2 Flat.
    if (column >= static_cast<int>(m_trends.size()))
        m_trends.resize(column + 1, KsRiseFall::Trend::Flat);
    m_trends[column] = trend;
}

QVariant KsGridRow::data(int column, int role) const
{
    if (role == kTrendRole)
        return static_cast<int>(Trend(column));
    return QTreeWidgetItem::data(column, role);
}
