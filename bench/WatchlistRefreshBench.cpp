// One watchlist refresh of 500, 2000 and 5000 codes, end to end: the
// request to a loopback engine, reading the reply, setting the cells and
// the repaint the event loop makes. The real CVelQuotePage against a plain
// Qt program doing the same work: the same request with bare libcurl, the
// reply read with simdjson and written cell by cell into a
// QStandardItemModel shown in a QTableView. Both ask the same engine,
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
// its CPU is taken out. The yardstick runs whole on the main thread and is
// measured the same way.
#include "BareCurlGet.h"
#include "EngineRecording.h"
#include "PaintCounter.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "SteadyEngine.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/res/ResourceIds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTime>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <ctime>
#include <map>
#include <unordered_map>

namespace {

constexpr int kReplies = 3;
// The page area of the main window, and the grid inside it.
constexpr int kPageWidth = 660;
constexpr int kPageHeight = 638;
constexpr int kGridWidth = kPageWidth - 16;
constexpr int kGridHeight = kPageHeight - 50;

constexpr int kColumnWidths[14] = {96, 110, 76, 80, 72, 72, 72, 72, 72, 86, 72, 72, 78, 72};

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

QString Signed(double value, const char* suffix = "")
{
    return (value >= 0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', 2)
           + QLatin1String(suffix);
}

double Number(simdjson::dom::element e)
{
    return e.is_number() ? double(e) : 0.0;
}

// The yardstick: bare libcurl, simdjson's DOM, a code-to-row map and a
// standard model.
struct PlainWatchlist {
    const EngineRecording& recording;
    const std::string url;
    QStandardItemModel model;
    QTableView view;
    std::unordered_map<std::string, int> rows;
    simdjson::dom::parser parser;
    PaintCounter* paints = nullptr;
    bool exposed = false;

    PlainWatchlist(const EngineRecording& r, const SteadyEngine& engine)
        : recording(r), url(engine.Url(EngineApi::QuotePath(r.codes))),
          model(static_cast<int>(r.codes.size()), 14)
    {
        for (int row = 0; row < static_cast<int>(r.codes.size()); ++row) {
            rows.emplace(r.codes[row], row);
            model.setItem(row, 0, new QStandardItem(QString::fromStdString(r.codes[row])));
        }
        view.setModel(&model);
        for (int c = 0; c < 14; ++c)
            view.setColumnWidth(c, kColumnWidths[c]);
        view.verticalHeader()->hide();
        view.resize(kGridWidth, kGridHeight);
        paints = new PaintCounter(view.viewport());
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view);
    }

    bool Refresh()
    {
        std::string body;
        if (!BareCurlGet(url, EngineApi::kQuoteTimeoutMs, body))
            return false;
        simdjson::dom::element doc;
        if (parser.parse(body).get(doc))
            return false;
        const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        for (simdjson::dom::object o : doc["items"].get_array()) {
            const auto row = rows.find(std::string(std::string_view(o["code"])));
            if (row == rows.end())
                continue;
            const double bid1 = Number(o["bid1"]);
            const double ask1 = Number(o["ask1"]);
            const QString cells[12] = {
                QString::number(Number(o["last"]), 'f', 2),
                Signed(Number(o["change_pct"]), "%"),
                Signed(Number(o["change"])),
                QString::number(Number(o["open"]), 'f', 2),
                QString::number(Number(o["high"]), 'f', 2),
                QString::number(Number(o["low"]), 'f', 2),
                QString::number(Number(o["pre_close"]), 'f', 2),
                QString::number(Number(o["volume"]), 'f', 0),
                QString::number(bid1, 'f', 2),
                QString::number(ask1, 'f', 2),
                QString::number(ask1 - bid1, 'f', 2),
                now,
            };
            for (int i = 0; i < 12; ++i)
                model.setData(model.index(row->second, 2 + i), cells[i]);
        }
        QCoreApplication::processEvents();
        return true;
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

    TerminalWatchlist terminal;
    PlainWatchlist plain(recording, engine);
    if (!terminal.exposed || !plain.exposed || terminal.Grid()->RowCount() != codes) {
        state.SkipWithError("a window was not shown, or the page did not load every code");
        return;
    }
    terminal.Refresh();
    plain.Refresh();

    double terminalCpu = 0;
    double plainCpu = 0;
    const int terminalPaints = terminal.paints->Count();
    const int plainPaints = plain.paints->Count();
    for (auto _ : state) {
        const double start = WorkCpuSeconds(engine);
        terminal.Refresh();
        const double middle = WorkCpuSeconds(engine);
        if (!plain.Refresh()) {
            state.SkipWithError("the yardstick's request failed");
            return;
        }
        const double end = WorkCpuSeconds(engine);
        terminalCpu += middle - start;
        plainCpu += end - middle;
    }
    if (terminal.paints->Count() == terminalPaints || plain.paints->Count() == plainPaints) {
        state.SkipWithError("a refresh was not repainted");
        return;
    }
    // The last row has its price in both: every code of the reply was found.
    if (terminal.Grid()->CellText(codes - 1, 2).isEmpty()
        || plain.model.data(plain.model.index(codes - 1, 2)).toString().isEmpty()) {
        state.SkipWithError("a refresh did not fill every row");
        return;
    }
    const double n = static_cast<double>(state.iterations());
    const double terminalMs = 1000 * terminalCpu / n;
    const double plainMs = 1000 * plainCpu / n;
    state.counters["quote_page_cpu_ms"] = terminalMs;
    state.counters["plain_qt_cpu_ms"] = plainMs;
    state.counters["quote_page_us_per_code"] = 1000 * terminalMs / codes;
    state.counters["plain_qt_us_per_code"] = 1000 * plainMs / codes;
    state.counters["ratio"] = terminalMs / plainMs;
}

} // namespace

BENCHMARK(BM_WatchlistRefresh)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(42);
