// The longest frame of the real main window during its heaviest work: the
// longest gap between two firings of a 1 ms timer on the user-interface
// thread (GapMeter) while
//
//   BM_WatchlistRefresh5000   a watchlist of 5000 codes refreshes, from the
//                             request until its reply is applied and painted;
//   BM_ContractOpen1000Bars   合约 is opened, for the first time, on 1000 daily
//                             bars: the page built, the query, the chart and
//                             the report shown, until 查询完成;
//   BM_CsvExport5000Rows      the watchlist's 5000 rows are exported to CSV,
//                             from choosing 导出 CSV… until the file is
//                             written and the status bar says so, the save
//                             dialog opened and answered with 保存 between,
//                             against the same dialog opened and cancelled,
//                             whose frames are Qt's own;
//   BM_SecuritySearch6000     the window opens on the cached list of some
//                             6000 listings, the engine's fresh list arrives,
//                             and 键盘精灵 filters them for a code, the
//                             initials and a name typed key by key.
//
// The goal for each is a frame of at most 16 ms. The engine is a real
// velmora-sim on loopback ports of its own, with 6000 made-up listings
// beside its named ones. The live resize has the same measure in
// ResizeBench.
#include "BareCurlGet.h"
#include "EventsUntil.h"
#include "GapMeter.h"

#include "api/EngineApi.h"
#include "platform/TokenVault.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelHotkeys.h"
#include "ui/windows/VelSecurityFeed.h"
#include "ui/windows/VelSecuritySearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kCodes = 5000;
constexpr int kBars = 1000;
constexpr int kMadeUpListings = 6000;
constexpr int kQuoteSection = 0;
constexpr int kContractSection = 3;

// The simulator and the scratch files every case shares; made once.
struct Scene {
    TempDir dir;
    SimProcess sim{VELMORA_SIM_PATH};
    std::string codes;
    bool started = false;

    Scene()
    {
        // The securities cache goes to the scratch directory, not the user's.
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(dir.File("cache")));
        sim.AddArgument("--listings");
        sim.AddArgument(std::to_string(kMadeUpListings));
        started = sim.Start() && WatchFromListings();
        ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
        TokenVault::Instance().SetKeyPath(dir.File("key/token.key"));
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", sim.EnginePort());
        SessionRecord::Instance().SetApiBase(sim.CounterBase());
    }

    // The watchlist: the first kCodes codes the simulator lists, so that
    // every one of them is quoted.
    bool WatchFromListings()
    {
        std::string body;
        std::vector<EngineApi::SecurityItem> items;
        if (!BareCurlGet(sim.EngineBase() + "/api/securities", 10000, body) || !EngineApi::ReadSecurities(body, items)
            || items.size() < kCodes)
            return false;
        for (int i = 0; i < kCodes; ++i)
            codes += (i ? "," : "") + items[i].code;
        return true;
    }

    static Scene& Shared()
    {
        static Scene scene;
        return scene;
    }
};

// A fresh main window on section, with watchCodes in its watchlist,
// shown and exposed; null (and the benchmark skipped) when it is not.
std::unique_ptr<CVelDlg> OpenWindow(benchmark::State& state, const std::string& watchCodes, int section)
{
    Scene& scene = Scene::Shared();
    if (!scene.started) {
        state.SkipWithError(("velmora-sim did not start or list its securities: " + scene.sim.LastError()).c_str());
        return nullptr;
    }
    ConfigStore& config = ConfigStore::Instance();
    config.SetString(IniKeys::kWatchCodes, watchCodes);
    config.SetBool(IniKeys::kAutoRefresh, false);
    config.SetInt(IniKeys::kLastSection, section);
    auto window = std::make_unique<CVelDlg>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        state.SkipWithError("the main window was never exposed");
        return nullptr;
    }
    return window;
}

// The watchlist's view, once a refresh has filled every row. The refresh
// is asked again until one goes out: the last window's may still hold the
// request's slot.
QAbstractItemView* FilledWatchlist(CVelDlg& window)
{
    auto* view = qobject_cast<QAbstractItemView*>(window.Page(kQuoteSection)->Item(IDC_QUOTE_GRID));
    auto* quotes = qobject_cast<CVelQuotePage*>(window.Page(kQuoteSection));
    if (!view || !quotes)
        return nullptr;
    const bool filled = EventsUntil(
        [&] {
            const QAbstractItemModel* model = view->model();
            if (quotes->Refreshing() || model->rowCount() != kCodes)
                return false;
            const QString last = model->index(kCodes - 1, 2).data().toString();
            if (last.isEmpty())
                quotes->RefreshQuotes(true);
            return !last.isEmpty() && last != QStringLiteral("--");
        },
        30000);
    return filled ? view : nullptr;
}

void Report(benchmark::State& state, double longestMs)
{
    state.counters["longest_frame_ms"] = longestMs;
}

// Handles events for a while after the work, so that the meter fires once
// more and the gap the work ended is in.
void Settle()
{
    EventsUntil([] { return false; }, 20);
}

void BM_WatchlistRefresh5000(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = OpenWindow(state, Scene::Shared().codes, kQuoteSection);
        if (!window)
            return;
        if (!FilledWatchlist(*window)) {
            state.SkipWithError("the watchlist was not filled");
            return;
        }
        auto* quotes = qobject_cast<CVelQuotePage*>(window->Page(kQuoteSection));
        GapMeter meter;
        quotes->RefreshQuotes(true);
        if (!EventsUntil([&] { return !quotes->Refreshing(); }, 30000)) {
            state.SkipWithError("the refresh got no reply");
            return;
        }
        Settle();
        Report(state, meter.LongestMs());
    }
}
BENCHMARK(BM_WatchlistRefresh5000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ContractOpen1000Bars(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = OpenWindow(state, "sh600000", kQuoteSection);
        if (!window)
            return;
        Settle();
        KsStatusBar* bar = window->StatusBar();
        const QString done = QStringLiteral("查询完成");
        bar->SetMessage(QString());
        // 合约 is built when first shown; then the count is typed and the
        // daily chart asked for, as 键盘精灵's choice does.
        GapMeter meter;
        window->SelectSection(kContractSection);
        Settle();
        auto* count = window->Page(kContractSection)->Item<QLineEdit>(IDC_CONTRACT_COUNT);
        if (!count) {
            state.SkipWithError("合约 has no count field");
            return;
        }
        count->setText(QString::number(kBars));
        window->Hotkeys().OpenChart(QStringLiteral("sh600000"));
        if (!EventsUntil([&] { return bar->Message() == done; }, 30000)) {
            state.SkipWithError("the query never ended");
            return;
        }
        Settle();
        Report(state, meter.LongestMs());
    }
}
BENCHMARK(BM_ContractOpen1000Bars)->Iterations(1)->Unit(benchmark::kMillisecond);

// The longest frame from the moment 导出 CSV… is chosen in the watchlist's
// menu until the choice is carried out: the save dialog shown and answered,
// with 保存 (save) or 取消, and then the file written and the status bar
// told, or the dialog gone. -1 when the menu, the dialog or the file did
// not come.
double ExportGapMs(CVelDlg& window, QAbstractItemView& view, const QString& path, bool save)
{
    // Two timers, since a timer does not fire again while its own handler
    // runs, and the menu's handler chooses the entry.
    std::optional<GapMeter> meter;
    QPointer<QFileDialog> answered;
    QTimer menuStep;
    QObject::connect(&menuStep, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QStringLiteral("导出 CSV")))
                    menu->setActiveAction(action);
            meter.emplace();
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QTimer dialogStep;
    QObject::connect(&dialogStep, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && meter && !answered) {
            answered = dialog;
            // Typed into the name box, as selectFile leaves the box alone
            // once it has the focus.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            QMetaObject::invokeMethod(dialog, save ? "accept" : "reject");
        }
    });
    menuStep.start(10);
    dialogStep.start(10);
    const QPoint at = view.visualRect(view.model()->index(0, 0)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view.viewport(), &menuEvent);
    menuStep.stop();
    const QString said = QStringLiteral("已导出 %1 行到").arg(kCodes);
    const bool carriedOut = EventsUntil(
        [&] {
            if (!answered)
                return false;
            return save ? window.StatusBar()->Message().startsWith(said) : !answered->isVisible();
        },
        30000);
    dialogStep.stop();
    if (!meter || !carriedOut || QFileInfo::exists(path) != save)
        return -1;
    Settle();
    return meter->LongestMs();
}

// One export in a window of its own, filled with the 5000 codes: the
// window's first export makes the save dialog, which later ones show again.
double ExportInNewWindowMs(benchmark::State& state, const QString& path, bool save)
{
    auto window = OpenWindow(state, Scene::Shared().codes, kQuoteSection);
    if (!window)
        return -1;
    QAbstractItemView* view = FilledWatchlist(*window);
    return view ? ExportGapMs(*window, *view, path, save) : -1;
}

void BM_CsvExport5000Rows(benchmark::State& state)
{
    // A new file each time: the dialog would ask before replacing one.
    static int round = 0;
    for (auto _ : state) {
        const QString path = QString::fromStdString(Scene::Shared().dir.File("export-" + std::to_string(round++) + ".csv"));
        const double cancelled = ExportInNewWindowMs(state, path, false);
        const double saved = ExportInNewWindowMs(state, path, true);
        if (cancelled < 0 || saved < 0) {
            if (!state.error_occurred())
                state.SkipWithError("the export did not go as a user's would");
            return;
        }
        // The peer: the same dialog made, shown and cancelled, whose frames
        // are Qt's own.
        state.counters["cancelled_ms"] = cancelled;
        state.counters["ratio"] = saved / cancelled;
        Report(state, saved);
    }
}
BENCHMARK(BM_CsvExport5000Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

// Calls `then` when the widget is first painted.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, std::function<void()> then) : m_then(std::move(then)) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_then) {
            m_then();
            m_then = nullptr;
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

// What a trader types for one security, key by key: its code, its initials
// and its name.
void TypeInto(QLineEdit* field, const QString& text)
{
    field->clear();
    for (const QChar c : text) {
        field->insert(QString(c));
        EventsUntil([] { return false; }, 3);
    }
}

void BM_SecuritySearch6000(benchmark::State& state)
{
    for (auto _ : state) {
        // The list the engine gave a window before is in the cache now.
        {
            auto first = OpenWindow(state, "sh600000", kQuoteSection);
            if (!first || !EventsUntil([&] { return !first->Securities().AskedBase().empty(); }, 30000)) {
                state.SkipWithError("the engine's list of securities never came");
                return;
            }
        }
        // From the window's first paint, which is when the user sees it,
        // until the engine's fresh list has replaced the cached one.
        CVelDlg window;
        std::optional<GapMeter> opening;
        FirstPaint painted(&window, [&] { opening.emplace(); });
        window.show();
        const CVelSecurityFeed& feed = window.Securities();
        if (!EventsUntil([&] { return opening && !feed.AskedBase().empty(); }, 30000)) {
            state.SkipWithError("the window was not painted or the engine's list never came");
            return;
        }
        Settle();
        GapMeter typing;
        window.Hotkeys().OpenSearch(QStringLiteral("6"));
        CVelSecuritySearch* search = window.Hotkeys().Search();
        if (!search) {
            state.SkipWithError("键盘精灵 did not open");
            return;
        }
        TypeInto(search->Field(), QStringLiteral("600036"));
        TypeInto(search->Field(), QStringLiteral("zsyh"));
        TypeInto(search->Field(), QStringLiteral("招商银行"));
        state.counters["listings"] = static_cast<double>(feed.Directory().Size());
        state.counters["opening_ms"] = opening->LongestMs();
        Report(state, typing.LongestMs());
    }
}
BENCHMARK(BM_SecuritySearch6000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
