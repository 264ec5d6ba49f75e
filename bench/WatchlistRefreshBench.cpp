// One watchlist refresh of 500, 2000 and 5000 codes, end to end: the
// request to a loopback engine, reading the reply, setting the cells and
// the repaint the event loop makes. The real CVelQuotePage against its
// peer, the same watchlist as a plain Qt program does it (WatchlistPeer):
// the same request with bare libcurl, the reply read in one pass with
// simdjson into a plain array, the cells in view formatted with
// std::to_chars and only those that changed repainted, with the same
// columns, texts, names and trend colours. Both ask the same engine,
// which plays back three replies of velmora-sim a second apart in turn: as
// the two take turns, each sees the three replies in a cycle, so every
// refresh finds prices moved, and over a multiple of three iterations both
// have read the same bytes. The two run alternately in one loop, so the
// ratio holds however loaded the machine is.
//
// The figure is CPU time, not wall time: time spent waiting for the
// machine's other loads is no part of either refresh. It is the CPU of the
// whole process, every thread, so that the terminal's request, which runs
// on its network worker while the main thread only applies the reply,
// counts whole; the engine answers from a thread of this process too, and
// its CPU is taken out. The peer runs whole on the main thread and is
// measured the same way.
#include "EngineRecording.h"
#include "PaintCounter.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "SteadyEngine.h"
#include "WatchlistPeer.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/res/ResourceIds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>

namespace {

constexpr int kReplies = 3;
// The page area of the main window.
constexpr int kPageWidth = 660;
constexpr int kPageHeight = 638;

// The recording of a watchlist of `codes` codes, made once for every run
// of that size.
const EngineRecording& Recording(int codes)
{
    static std::map<int, EngineRecording> recordings;
    auto found = recordings.find(codes);
    if (found == recordings.end()) {
        EngineRecording r;
        std::string error;
        if (!EngineRecording::Capture(VELMORA_SIM_PATH, EngineRecording::Codes(codes), kReplies, r, error))
            r.quotes.clear();
        found = recordings.emplace(codes, std::move(r)).first;
    }
    return found->second;
}

// Seconds of CPU all threads of the process but the engine's have used so far.
double WorkCpuSeconds(const SteadyEngine& engine)
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9 - engine.CpuSeconds();
}

// The terminal's page where the main window puts it.
struct TerminalWatchlist {
    QWidget host;
    CVelQuotePage* page = nullptr;
    PaintCounter* paints = nullptr;
    bool exposed = false;

    TerminalWatchlist()
    {
        host.resize(kPageWidth, kPageHeight);
        page = new CVelQuotePage(&host);
        page->setGeometry(0, 0, kPageWidth, kPageHeight);
        page->show();
        paints = new PaintCounter(page->Item<QTreeView>(IDC_QUOTE_GRID)->viewport());
        host.show();
        exposed = QTest::qWaitForWindowExposed(&host);
    }

    KsGridCtrl* Grid() const { return KsGridCtrl::FromWindow(page->Item(IDC_QUOTE_GRID)); }
    QTreeView* View() const { return page->Item<QTreeView>(IDC_QUOTE_GRID); }

    // The cells the grid's viewport shows, wholly or in part.
    int CellsInView() const
    {
        const QRect shown = View()->viewport()->rect();
        const QHeaderView* header = View()->header();
        int columns = 0;
        for (int c = 0; c < Grid()->ColumnCount(); ++c) {
            const int x = header->sectionViewportPosition(c);
            columns += x < shown.width() && x + header->sectionSize(c) > 0 ? 1 : 0;
        }
        int rows = 0;
        for (int r = 0; r < Grid()->RowCount() && Grid()->RowRect(r).top() < shown.height(); ++r)
            rows += Grid()->RowRect(r).intersects(shown) ? 1 : 0;
        return rows * columns;
    }

    // The refresh, until its reply has been applied and repainted. The main
    // thread sleeps while the request is out, as the terminal's does.
    void Refresh()
    {
        page->RefreshQuotes(true);
        while (page->Refreshing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
};

void BM_WatchlistRefresh(benchmark::State& state)
{
    const int codes = static_cast<int>(state.range(0));
    const EngineRecording& recording = Recording(codes);
    if (recording.quotes.size() != kReplies) {
        state.SkipWithError("could not record velmora-sim's replies");
        return;
    }
    TempDir dir;
    SteadyEngine engine(recording);
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    std::string joined;
    for (const std::string& code : recording.codes)
        joined += (joined.empty() ? "" : ",") + code;
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, joined);
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());

    // Rises and falls in colour, as most users have them.
    KsRiseFall::SetScheme(KsRiseFall::Scheme::RedRising);
    TerminalWatchlist terminal;
    WatchlistPeer peer(engine.Url(EngineApi::QuotePath(recording.codes)), EngineApi::kQuoteTimeoutMs,
                       recording.codes, WatchlistPeerLook::OfTerminal());
    peer.View().resize(terminal.View()->size());
    auto* peerPaints = new PaintCounter(peer.View().viewport());
    peer.View().show();
    if (!terminal.exposed || !QTest::qWaitForWindowExposed(&peer.View()) || terminal.Grid()->RowCount() != codes) {
        state.SkipWithError("a window was not shown, or the page did not load every code");
        return;
    }
    terminal.Refresh();
    peer.Refresh();
    QCoreApplication::processEvents();
    if (terminal.CellsInView() != peer.View().CellsInView()) {
        state.SkipWithError("the peer does not show as many cells as the terminal");
        return;
    }

    double terminalCpu = 0;
    double peerCpu = 0;
    const int terminalPaints = terminal.paints->Count();
    const int peerPaintsBefore = peerPaints->Count();
    for (auto _ : state) {
        const double start = WorkCpuSeconds(engine);
        terminal.Refresh();
        const double middle = WorkCpuSeconds(engine);
        if (!peer.Refresh()) {
            state.SkipWithError("the peer's request failed");
            return;
        }
        QCoreApplication::processEvents();
        const double end = WorkCpuSeconds(engine);
        terminalCpu += middle - start;
        peerCpu += end - middle;
    }
    if (terminal.paints->Count() == terminalPaints || peerPaints->Count() == peerPaintsBefore) {
        state.SkipWithError("a refresh was not repainted");
        return;
    }
    // The last row has its price in both: every code of the reply was found.
    if (terminal.Grid()->CellText(codes - 1, 2).isEmpty() || peer.View().Text(codes - 1, 2).isEmpty()) {
        state.SkipWithError("a refresh did not fill every row");
        return;
    }
    const double n = static_cast<double>(state.iterations());
    const double terminalMs = 1000 * terminalCpu / n;
    const double peerMs = 1000 * peerCpu / n;
    state.counters["quote_page_cpu_ms"] = terminalMs;
    state.counters["peer_cpu_ms"] = peerMs;
    state.counters["quote_page_us_per_code"] = 1000 * terminalMs / codes;
    state.counters["peer_us_per_code"] = 1000 * peerMs / codes;
    state.counters["cells_in_view"] = peer.View().CellsInView();
    state.counters["ratio"] = terminalMs / peerMs;
}

} // namespace

BENCHMARK(BM_WatchlistRefresh)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(42);
