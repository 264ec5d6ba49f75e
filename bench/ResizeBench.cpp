// A live resize of the main window: 20 steps from 1240 x 760 to
// 1920 x 1080, each waited out until the window has painted at its new
// size, with a watchlist of 2000 codes (quotes recorded from velmora-sim)
// shown. The figure is the longest gap between two events of a 1 ms timer
// on the user-interface thread during the whole resize. The yardstick, in
// the same run, is a plain Qt window doing the same job: the same 2000 rows
// of 14 columns in a QTableView that a QVBoxLayout sizes, resized in the
// same steps. Five rounds of each; median, least and most.
#include "EngineRecording.h"
#include "EventsUntil.h"
#include "GapMeter.h"
#include "PaintCounter.h"
#include "SteadyEngine.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/TempDir.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kCodes = 2000;
constexpr int kSteps = 20;
constexpr int kRounds = 5;
constexpr QSize kFrom{1240, 760};
constexpr QSize kTo{1920, 1080};

// The 20 steps on `window`, each waited out until it has painted again.
double ResizeGapMs(QWidget& window, const PaintCounter& paints)
{
    window.resize(kFrom);
    const int before = paints.Count();
    EventsUntil([&] { return paints.Count() > before; });
    GapMeter meter;
    for (int step = 1; step <= kSteps; ++step) {
        const QSize size(kFrom.width() + (kTo.width() - kFrom.width()) * step / kSteps,
                         kFrom.height() + (kTo.height() - kFrom.height()) * step / kSteps);
        const int painted = paints.Count();
        window.resize(size);
        if (!EventsUntil([&] { return paints.Count() > painted; }))
            return -1;
    }
    return meter.LongestMs();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LiveResizeWith2000Codes(benchmark::State& state)
{
    EngineRecording recording;
    std::string error;
    if (!EngineRecording::Capture(VELMORA_SIM_PATH, EngineRecording::Codes(kCodes), 1, recording, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SteadyEngine engine(recording);
    TempDir dir;
    ConfigStore& config = ConfigStore::Instance();
    config.SetPath(dir.File("VelmoraStockAgent.ini"));
    std::string joined;
    for (const std::string& code : recording.codes)
        joined += (joined.empty() ? "" : ",") + code;
    config.SetString(IniKeys::kWatchCodes, joined);
    config.SetBool(IniKeys::kAutoRefresh, false);
    config.SetInt(IniKeys::kLastSection, 0);
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());

    auto window = std::make_unique<CVelDlg>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        state.SkipWithError("the main window was never exposed");
        return;
    }
    KsGridCtrl* grid = KsGridCtrl::FromWindow(window->Page(0)->Item(IDC_QUOTE_GRID));
    // The opening refresh has filled the last row's price.
    if (!grid || !EventsUntil([&] { return grid->RowCount() == kCodes && !grid->CellText(kCodes - 1, 2).isEmpty()
                                   && grid->CellText(kCodes - 1, 2) != QStringLiteral("--"); })) {
        state.SkipWithError("the watchlist was not filled");
        return;
    }
    auto* terminalPaints = new PaintCounter(window.get());

    // The yardstick shows the very texts of the terminal's grid.
    QStandardItemModel model(kCodes, grid->ColumnCount());
    for (int row = 0; row < kCodes; ++row)
        for (int column = 0; column < grid->ColumnCount(); ++column)
            model.setItem(row, column, new QStandardItem(grid->CellText(row, column)));
    QWidget plain;
    auto* layout = new QVBoxLayout(&plain);
    auto* view = new QTableView;
    view->setModel(&model);
    view->verticalHeader()->hide();
    layout->addWidget(view);
    auto* plainPaints = new PaintCounter(&plain);
    plain.resize(kFrom);
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain)) {
        state.SkipWithError("the plain window was never exposed");
        return;
    }

    std::vector<double> terminal, yardstick;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            plain.hide();
            window->show();
            terminal.push_back(ResizeGapMs(*window, *terminalPaints));
            window->hide();
            plain.show();
            yardstick.push_back(ResizeGapMs(plain, *plainPaints));
        }
    }
    if (std::find(terminal.begin(), terminal.end(), -1) != terminal.end()
        || std::find(yardstick.begin(), yardstick.end(), -1) != yardstick.end()) {
        state.SkipWithError("a step was never painted");
        return;
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < terminal.size(); ++i)
        ratios.push_back(terminal[i] / yardstick[i]);
    state.counters["terminal_ms"] = Median(terminal);
    state.counters["terminal_min"] = *std::min_element(terminal.begin(), terminal.end());
    state.counters["terminal_max"] = *std::max_element(terminal.begin(), terminal.end());
    state.counters["plain_ms"] = Median(yardstick);
    state.counters["plain_min"] = *std::min_element(yardstick.begin(), yardstick.end());
    state.counters["plain_max"] = *std::max_element(yardstick.begin(), yardstick.end());
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_LiveResizeWith2000Codes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
