// One second of the watchlist: 50 rows of 14 columns, a fifth of the
// prices moving each tick. The grid's way (the page changes its records and
// tells the grid which rows changed, the view repaints those in view)
// against telling it that every record was replaced, each followed by the
// paint the event loop would make.
#include "ui/kit/KsGridColumn.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsGridTable.h"

#include <QCoreApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <array>
#include <utility>

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 14;

using Row = std::array<double, kColumns>;

double Value(int row, int column, int tick)
{
    // Columns 2.. move on every fifth row per tick; the code and name stay.
    const bool moving = column >= 2 && (row + tick) % 5 == 0;
    return 10.0 + row + column * 0.01 + (moving ? tick * 0.01 : 0.0);
}

template <int column>
QString Text(const Row& row)
{
    return QString::number(row[column], 'f', 2);
}

template <int column>
KsGridSortKey Key(const Row& row)
{
    return KsGridSortKey::Number(row[column]);
}

template <int... columns>
constexpr std::array<KsGridColumn<Row>, kColumns> Columns(std::integer_sequence<int, columns...>)
{
    return {KsGridColumn<Row>{"列", columns < 2 ? Qt::AlignLeft : Qt::AlignRight, 70, Text<columns>, nullptr,
                              Key<columns>}...};
}

constexpr auto kTable = Columns(std::make_integer_sequence<int, kColumns>());

struct Watchlist {
    QTreeView view;
    KsGridCtrl* grid = KsGridCtrl::Attach(&view);
    KsGridTable<Row> table{kTable};

    Watchlist()
    {
        view.setFrameShape(QFrame::StyledPanel);
        grid->Setup(QStringLiteral("无记录"));
        grid->SetRecords(table);
        table.Records().resize(kRows);
        Tick(0);
        grid->RecordsReset();
        view.resize(1000, 600);
        view.show();
        QCoreApplication::processEvents();
    }

    // Sets every row's values at tick; returns the first and last row that
    // changed.
    std::pair<int, int> Tick(int tick)
    {
        int first = kRows;
        int last = -1;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const double value = Value(r, c, tick);
                if (table.Records()[r][c] != value) {
                    table.Records()[r][c] = value;
                    first = std::min(first, r);
                    last = std::max(last, r);
                }
            }
        }
        return {first, last};
    }
};

void ChangedRowsOnly(benchmark::State& state)
{
    Watchlist list;
    int tick = 0;
    for (auto _ : state) {
        const auto [first, last] = list.Tick(++tick);
        list.grid->RecordsChanged(first, last);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ChangedRowsOnly)->Unit(benchmark::kMicrosecond);

void ResetEveryRow(benchmark::State& state)
{
    Watchlist list;
    int tick = 0;
    for (auto _ : state) {
        list.Tick(++tick);
        list.grid->RecordsReset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ResetEveryRow)->Unit(benchmark::kMicrosecond);

}
