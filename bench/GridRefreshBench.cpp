// One second of the watchlist: 50 rows of 14 columns, a fifth of the
// prices moving each tick. The grid's way (set only the cells that changed,
// let the view repaint their union) against rebuilding every row, each
// followed by the paint the event loop would make.
#include "ui/kit/KsGridCtrl.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 14;

QString Cell(int row, int column, int tick)
{
    // Columns 2.. move on every fifth row per tick; the code and name stay.
    const bool moving = column >= 2 && (row + tick) % 5 == 0;
    return QString::number(10.0 + row + column * 0.01 + (moving ? tick * 0.01 : 0.0), 'f', 2);
}

struct Watchlist {
    QTreeWidget view;
    KsGridCtrl* grid = KsGridCtrl::Attach(&view);

    Watchlist()
    {
        view.setFrameShape(QFrame::StyledPanel);
        grid->Setup(QStringLiteral("无记录"));
        for (int c = 0; c < kColumns; ++c)
            grid->InsertColumn(c, QStringLiteral("列%1").arg(c), c < 2 ? Qt::AlignLeft : Qt::AlignRight, 70);
        for (int r = 0; r < kRows; ++r)
            grid->AddRow(Row(r, 0));
        view.resize(1000, 600);
        view.show();
        QCoreApplication::processEvents();
    }

    static QStringList Row(int row, int tick)
    {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c)
            cells << Cell(row, c, tick);
        return cells;
    }
};

void ChangedCellsOnly(benchmark::State& state)
{
    Watchlist list;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int r = 0; r < kRows; ++r)
            for (int c = 2; c < kColumns; ++c)
                list.grid->SetCellText(r, c, Cell(r, c, tick));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ChangedCellsOnly)->Unit(benchmark::kMicrosecond);

void RebuildEveryRow(benchmark::State& state)
{
    Watchlist list;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        list.grid->Clear();
        for (int r = 0; r < kRows; ++r)
            list.grid->AddRow(Watchlist::Row(r, tick));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(RebuildEveryRow)->Unit(benchmark::kMicrosecond);

}
