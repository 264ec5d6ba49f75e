#pragma once

#include "ui/kit/KsGridColumn.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsGridTable.h"

#include <QList>
#include <QStringList>

#include <span>

// Records for a grid under test: a row of texts and trends, column i
// showing text i. A text sorts as the number it reads as, "--" and empty
// as nothing, any other as text.
struct GridTestRow {
    QStringList cells;
    QList<KsRiseFall::Trend> trends;
};

namespace GridTestColumns {

template <int column>
QString Text(const GridTestRow& row)
{
    return row.cells.value(column);
}

template <int column>
KsRiseFall::Trend Trend(const GridTestRow& row)
{
    return row.trends.value(column, KsRiseFall::Trend::Flat);
}

template <int column>
KsGridSortKey Key(const GridTestRow& row)
{
    const QString text = row.cells.value(column);
    bool number = false;
    const double value = text.toDouble(&number);
    if (text == QLatin1String("--"))
        return KsGridSortKey::Blank();
    return number ? KsGridSortKey::Number(value) : KsGridSortKey::Text(text);
}

template <int column>
constexpr KsGridColumn<GridTestRow> Column(const char* heading, Qt::Alignment alignment, int width)
{
    return {heading, alignment, width, Text<column>, Trend<column>, Key<column>};
}

// 代码 90, 现价 90 pixels.
inline constexpr KsGridColumn<GridTestRow> kTwo[] = {
    Column<0>("代码", Qt::AlignLeft, 90),
    Column<1>("现价", Qt::AlignRight, 90),
};
// 代码 90, 名称 100, 现价 70 pixels.
inline constexpr KsGridColumn<GridTestRow> kThree[] = {
    Column<0>("代码", Qt::AlignLeft, 90),
    Column<1>("名称", Qt::AlignLeft, 100),
    Column<2>("现价", Qt::AlignRight, 70),
};
// Eight columns of 90 pixels, wider than a small grid.
inline constexpr KsGridColumn<GridTestRow> kEight[] = {
    Column<0>("列", Qt::AlignLeft, 90), Column<1>("列", Qt::AlignLeft, 90), Column<2>("列", Qt::AlignLeft, 90),
    Column<3>("列", Qt::AlignLeft, 90), Column<4>("列", Qt::AlignLeft, 90), Column<5>("列", Qt::AlignLeft, 90),
    Column<6>("列", Qt::AlignLeft, 90), Column<7>("列", Qt::AlignLeft, 90),
};

} // namespace GridTestColumns

// The records a test changes and tells its grid of, the way a page does.
class GridTestRows {
public:
    explicit GridTestRows(std::span<const KsGridColumn<GridTestRow>> columns) : m_table(columns) {}

    void ShowIn(KsGridCtrl& grid)
    {
        m_grid = &grid;
        grid.SetRecords(m_table);
    }

    // Appends a row; returns its index.
    int Add(const QStringList& cells)
    {
        m_table.Records().push_back({cells, {}});
        m_grid->RecordInserted(m_table.Count() - 1);
        return m_table.Count() - 1;
    }

    void SetText(int row, int column, const QString& text)
    {
        QStringList& cells = m_table.Records()[row].cells;
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = text;
        m_grid->RecordsChanged(row, row);
    }

    void SetTrend(int row, int column, KsRiseFall::Trend trend)
    {
        QList<KsRiseFall::Trend>& trends = m_table.Records()[row].trends;
        while (trends.size() <= column)
            trends.append(KsRiseFall::Trend::Flat);
        trends[column] = trend;
        m_grid->RecordsChanged(row, row);
    }

    void Remove(int row)
    {
        m_table.Records().erase(m_table.Records().begin() + row);
        m_grid->RecordRemoved(row);
    }

    void Clear()
    {
        m_table.Records().clear();
        m_grid->RecordsReset();
    }

    KsGridTable<GridTestRow>& Table() { return m_table; }

private:
    KsGridTable<GridTestRow> m_table;
    KsGridCtrl* m_grid = nullptr;
};
