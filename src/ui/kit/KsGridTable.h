#pragma once

#include <memory>
#include <span>
#include <vector>

#include "ui/kit/KsGridColumn.h"
#include "ui/kit/KsGridRecords.h"

// A page's records of type Record in its own order, shown through one
// column table. The page changes Records() and then tells its grid what
// changed (KsGridCtrl::RecordsReset and the others).
template <typename Record>
class KsGridTable final : public KsGridRecords {
public:
    explicit KsGridTable(std::span<const KsGridColumn<Record>> columns) : m_columns(columns) {}

    std::vector<Record>& Records() { return m_records; }
    const std::vector<Record>& Records() const { return m_records; }

    int Count() const override { return static_cast<int>(m_records.size()); }
    int ColumnCount() const override { return static_cast<int>(m_columns.size()); }
    QString Heading(int column) const override { return QString::fromUtf8(m_columns[column].heading); }
    Qt::Alignment Alignment(int column) const override { return m_columns[column].alignment; }
    int Width(int column) const override { return m_columns[column].width; }

    QString Text(int record, int column) const override { return m_columns[column].text(m_records[record]); }

    KsRiseFall::Trend Trend(int record, int column) const override
    {
        const auto trend = m_columns[column].trend;
        return trend ? trend(m_records[record]) : KsRiseFall::Trend::Flat;
    }

    KsGridSortKey SortKey(int record, int column) const override
    {
        return m_columns[column].sortKey(m_records[record]);
    }

    // The column table is the page's constant one, and a record holds only
    // values: a copy shares nothing that changes.
    std::unique_ptr<KsGridRecords> Copy() const override { return std::make_unique<KsGridTable>(*this); }

private:
    std::span<const KsGridColumn<Record>> m_columns;
    std::vector<Record> m_records;
};
