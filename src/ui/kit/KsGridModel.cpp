/*
 * Shows records as table rows through two arrays that are each other's inverse: m_order holds the
 * record at each position, m_positions the position of each record. Arrange reorders them,
 * Inserted and Removed renumber them as records come and go, and a reset returns to the records'
 * own order. Cell contents are read from m_records on demand. Only Note copies some, before a
 * change, so that Changed can compare afterwards and signal just the cells that differ.
 */
#include "ui/kit/KsGridModel.h"

#include "ui/kit/KsGridRecords.h"

#include <algorithm>
#include <numeric>
#include <vector>

KsGridModel::KsGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Keeps the pointer, not a copy, so the records must live as long as the model reads them. Null
// gives a table without rows or columns.
void KsGridModel::SetRecords(const KsGridRecords* records)
{
    beginResetModel();
    m_records = records;
    Unsorted();
    endResetModel();
}

// Takes the record count anew and drops the sorting, which needs another Arrange to come back.
void KsGridModel::Reset()
{
    beginResetModel();
    Unsorted();
    endResetModel();
}

int KsGridModel::Count() const
{
    return static_cast<int>(m_order.size());
}

// Signals nothing itself, so callers wrap it in a model reset. In the records' own order both
// arrays are the same, hence the plain copy.
void KsGridModel::Unsorted()
{
    m_sorted = false;
    m_order.resize(m_records ? m_records->Count() : 0);
    std::iota(m_order.begin(), m_order.end(), 0);
    m_positions = m_order;
}

// An order of {2, 0, 1} gives positions {1, 2, 0}. m_order must hold each number from 0 to Count()
// - 1 once, or this writes out of bounds.
void KsGridModel::IndexPositions()
{
    m_positions.resize(m_order.size());
    for (int position = 0; position < Count(); ++position)
        m_positions[m_order[position]] = position;
}

// A record equal to the count is appended. In a sorted table the new row stays last until the next
// Arrange.
void KsGridModel::Inserted(int record)
{
    const int count = Count();
    if (record < 0 || record > count)
        return;
    // In their own order the new row stands where the record does.
    const int position = m_sorted ? count : record;
    beginInsertRows({}, position, position);
    // Records from the new one on move up by one: inserting record 1 into a sorted {2, 0, 1} gives
    // {3, 0, 2}, then {3, 0, 2, 1}.
    for (int& shown : m_order) {
        if (shown >= record)
            ++shown;
    }
    m_order.insert(m_order.begin() + position, record);
    IndexPositions();
    endInsertRows();
}

void KsGridModel::Removed(int record)
{
    const int position = Position(record);
    if (position < 0)
        return;
    beginRemoveRows({}, position, position);
    m_order.erase(m_order.begin() + position);
    // Closes the gap in the numbers: {3, 0, 2, 1} without record 1 becomes {2, 0, 1}.
    for (int& shown : m_order) {
        if (shown > record)
            --shown;
    }
    IndexPositions();
    endRemoveRows();
}

// Has to run before the records change, while they still give the old texts. Cells are stored row
// by row, which Changed relies on to find them.
void KsGridModel::Note(int shownTop, int shownBottom)
{
    m_notedTop = std::max(shownTop, 0);
    m_notedRecords.clear();
    m_notedCells.clear();
    for (int position = m_notedTop; position <= shownBottom && position < Count(); ++position) {
        const int record = m_order[position];
        m_notedRecords.push_back(record);
        for (int column = 0; column < columnCount(); ++column)
            m_notedCells.push_back({m_records->Text(record, column), m_records->Trend(record, column)});
    }
}

// first and last are record numbers, shownTop and shownBottom positions. Changed rows outside the
// shown ones are not signalled, and the note is used up by the call.
void KsGridModel::Changed(int first, int last, int shownTop, int shownBottom)
{
    const int from = std::max(shownTop, 0);
    const int to = std::min(shownBottom, Count() - 1);
    const int columns = columnCount();
    // A note counts only for the same rows and columns: one taken for positions 10 to 14 does not
    // serve 11 to 15, whose rows are then signalled whole.
    const bool noted = m_notedTop == from && static_cast<int>(m_notedRecords.size()) == to - from + 1
                       && m_notedCells.size() == m_notedRecords.size() * static_cast<size_t>(columns);
    // The rows signalled whole: all of them without a note, and with one
    // those that show another record than when it was taken.
    int top = -1;
    int bottom = -1;
    for (int position = from; position <= to; ++position) {
        const int record = m_order[position];
        if (record < first || record > last)
            continue;
        const size_t row = static_cast<size_t>(position - from);
        if (noted && m_notedRecords[row] == record) {
            SignalChangedCells(position, record, &m_notedCells[row * columns]);
            continue;
        }
        // One signal spans them all: rows 3 and 7 give 3 to 7, with those between.
        top = top < 0 ? position : top;
        bottom = position;
    }
    if (top >= 0)
        emit dataChanged(index(top, 0), index(bottom, columns - 1));
    m_notedRecords.clear();
    m_notedCells.clear();
}

void KsGridModel::SignalChangedCells(int position, int record, const NotedCell* noted)
{
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column) {
        const auto differs = [&](int c) {
            return noted[c].trend != m_records->Trend(record, c) || noted[c].text != m_records->Text(record, c);
        };
        if (!differs(column))
            continue;
        // Neighbouring changes share a signal: columns 2, 3 and 5 give one for 2 to 3 and one for
        // 5.
        int end = column;
        while (end + 1 < columns && differs(end + 1))
            ++end;
        emit dataChanged(index(position, column), index(position, end));
        column = end;
    }
}

void KsGridModel::Arrange(int column, KsGridSort direction)
{
    std::vector<KsGridSortKey> keys;
    if (direction != KsGridSort::None && column >= 0 && column < columnCount()) {
        keys.reserve(m_order.size());
        for (int record = 0; record < Count(); ++record)
            keys.push_back(m_records->SortKey(record, column));
    } else {
        keys.resize(m_order.size());
        direction = KsGridSort::None;
    }
    const QList<int> order = KsGridSortOrder::Arrange(keys, direction);
    // Set before the early return, since a sort that moves nothing still decides where Inserted
    // puts the next row.
    m_sorted = direction != KsGridSort::None;
    if (std::equal(order.begin(), order.end(), m_order.begin(), m_order.end()))
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> before = m_order;
    m_order.assign(order.begin(), order.end());
    IndexPositions();
    // Read only after layoutAboutToBeChanged, in which selection models and views may create
    // persistent indexes to be carried over.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    // Goes from old row to record to new row, so selections stay with their records: when {0, 1,
    // 2} becomes {2, 0, 1}, an index on row 0 moves to row 1.
    for (const QModelIndex& old : persistent)
        moved.append(index(m_positions[before[old.row()]], old.column()));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int KsGridModel::Record(int position) const
{
    return position >= 0 && position < Count() ? m_order[position] : -1;
}

int KsGridModel::Position(int record) const
{
    return record >= 0 && record < Count() ? m_positions[record] : -1;
}

int KsGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

int KsGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_records ? 0 : m_records->ColumnCount();
}

QVariant KsGridModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1 and so no record. Without records the count is 0, so the test
    // below stops before it touches m_records.
    const int record = Record(index.row());
    // A record the page has already taken away, before it says so.
    if (record < 0 || record >= m_records->Count() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_records->Text(record, index.column());
    if (role == kTrendRole)
        return static_cast<int>(m_records->Trend(record, index.column()));
    return {};
}

QVariant KsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_records->Heading(section);
    // Given as an int because the delegate reads it back with toInt.
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>((m_records->Alignment(section) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    return {};
}
