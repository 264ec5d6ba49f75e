#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "ui/kit/KsGridSortOrder.h"
#include "ui/kit/KsRiseFall.h"

class KsGridRecords;

// The table model a KsGridCtrl's view shows: one row per record of a
// KsGridRecords, in the order the sort asks for, one column per column of
// its table. The model's rows are the view's rows; Record and Position
// translate between them and the records' own indices. Cells are asked of
// the records while the view paints them, so a change of values costs no
// more than the rows in view.
class KsGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role under which the delegate reads a cell's trend.
    static constexpr int kTrendRole = Qt::UserRole + 0x100;

    explicit KsGridModel(QObject* parent);

    // Shows records (none when null) in their own order, unsorted.
    void SetRecords(const KsGridRecords* records);
    const KsGridRecords* Records() const { return m_records; }

    // The records were replaced; they show in their own order until
    // Arrange.
    void Reset();
    // Record `record` was inserted before the one that had its index (at
    // the end when it is the last). A sorted model shows it last until
    // Arrange.
    void Inserted(int record);
    // Record `record` was deleted; later records moved up one.
    void Removed(int record);
    // Notes the texts and trends of the cells of view rows shownTop to
    // shownBottom, before the values of their records change.
    void Note(int shownTop, int shownBottom);
    // The values of records first to last changed; the view shows rows
    // shownTop to shownBottom. Only those rows are signalled: the view
    // asks for cells as it paints them, so a row out of sight needs no
    // word, and a view told of thousands walks every one. Noted just
    // before for the same rows, only the cells that differ from the note
    // are signalled, and the note is spent.
    void Changed(int first, int last, int shownTop, int shownBottom);

    // Shows the records sorted by column in direction (None: their own
    // order). The view keeps its selection and current row on their records.
    void Arrange(int column, KsGridSort direction);

    // The record shown in view row `position`, and the view row of record
    // `record`; -1 outside the table.
    int Record(int position) const;
    int Position(int record) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The rows shown.
    int Count() const;
    // The records in their own order.
    void Unsorted();
    void IndexPositions();

    // What a cell in view showed when it was noted.
    struct NotedCell {
        QString text;
        KsRiseFall::Trend trend;
    };
    // Signals the cells of view row `position` (showing `record`) that
    // differ from their note, each run of them at once.
    void SignalChangedCells(int position, int record, const NotedCell* noted);

    const KsGridRecords* m_records = nullptr;
    // Arranged by a column rather than in the records' own order.
    bool m_sorted = false;
    // The record of each view row, and the view row of each record.
    std::vector<int> m_order;
    std::vector<int> m_positions;
    // The note: its rows, the record each showed, and their cells row by
    // row; empty when there is none.
    int m_notedTop = -1;
    std::vector<int> m_notedRecords;
    std::vector<NotedCell> m_notedCells;
};
