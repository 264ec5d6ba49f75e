#pragma once

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class KsGridRecords;

// A grid's rows as its view showed them at one moment: a copy of the
// records, the visible columns in their order and the records in the order
// they were shown. It refers to nothing of the grid or its page, so its
// texts may be made later, or on another thread, while the page goes on
// changing its own records.
class KsGridRows {
public:
    // records may be null (a grid with no records) when columns and order
    // are empty.
    KsGridRows(std::shared_ptr<const KsGridRecords> records, QList<int> columns, std::vector<int> order);

    // The header row, then one row per record: the texts of the columns.
    QList<QStringList> Texts() const;

private:
    std::shared_ptr<const KsGridRecords> m_records;
    QList<int> m_columns;
    std::vector<int> m_order;
};
