/*
 * Builds the text table of a grid snapshot: a row of headings, then a row for each entry of the
 * stored order, with cells read from the records only when Texts runs.
 */
#include "ui/kit/KsGridRows.h"

#include "ui/kit/KsGridRecords.h"

KsGridRows::KsGridRows(std::shared_ptr<const KsGridRecords> records, QList<int> columns, std::vector<int> order)
    : m_records(std::move(records)), m_columns(std::move(columns)), m_order(std::move(order))
{
}

QList<QStringList> KsGridRows::Texts() const
{
    QList<QStringList> rows;
    rows.reserve(static_cast<qsizetype>(m_order.size()) + 1);
    QStringList headings;
    // With null records both lists are empty, so the pointer is never followed and the result is a
    // single empty row.
    for (int column : m_columns)
        headings << m_records->Heading(column);
    rows.append(headings);
    for (int record : m_order) {
        QStringList cells;
        cells.reserve(m_columns.size());
        for (int column : m_columns)
            cells << m_records->Text(record, column);
        rows.append(cells);
    }
    return rows;
}
