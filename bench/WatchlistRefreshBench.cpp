// One watchlist refresh of 500 codes, end to end: the request to a loopback
// engine, reading the reply, setting the cells and the repaint the event
// loop makes. The real CVelQuotePage against the same reply read with
// simdjson and written into a plain QTableView over a QStandardItemModel.
// Both make the same request through the terminal's HTTP client to the same
// engine, which plays back three replies of velmora-sim a second apart in
// turn: as the two take turns, each sees the three replies in a cycle, so
// every refresh finds prices moved, and over a multiple of three
// iterations both have read the same bytes. The two run
// alternately in one loop, so the ratio holds however loaded the machine is.
#include "api/EngineApi.h"
#include "EngineRecording.h"
#include "PaintCounter.h"
#include "ResourceIds.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "SteadyEngine.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelQuotePage.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTime>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCodes = 500;
constexpr int kReplies = 3;
// The page area of the main window, and the grid inside it.
constexpr int kPageWidth = 660;
constexpr int kPageHeight = 638;
constexpr int kGridWidth = kPageWidth - 16;
constexpr int kGridHeight = kPageHeight - 50;

constexpr int kColumnWidths[14] = {96, 110, 76, 80, 72, 72, 72, 72, 72, 86, 72, 72, 78, 72};

const EngineRecording& Recording()
{
    static const EngineRecording recording = [] {
        EngineRecording r;
        std::string error;
        if (!EngineRecording::Capture(VELMORA_SIM_PATH, EngineRecording::Codes(kCodes), kReplies, r, error))
            r.quotes.clear();
        return r;
    }();
    return recording;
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
        paints = new PaintCounter(page->Item<QTreeWidget>(IDC_QUOTE_GRID)->viewport());
        host.show();
        exposed = QTest::qWaitForWindowExposed(&host);
    }

    KsGridCtrl* Grid() const { return KsGridCtrl::FromWindow(page->Item(IDC_QUOTE_GRID)); }

    void Refresh()
    {
        page->RefreshQuotes(true);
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

// The yardstick: simdjson's DOM, a code-to-row map and a standard model.
struct PlainWatchlist {
    QStandardItemModel model{kCodes, 14};
    QTableView view;
    std::unordered_map<std::string, int> rows;
    simdjson::dom::parser parser;
    PaintCounter* paints = nullptr;
    bool exposed = false;

    PlainWatchlist()
    {
        const std::vector<std::string>& codes = Recording().codes;
        for (int r = 0; r < static_cast<int>(codes.size()); ++r) {
            rows.emplace(codes[r], r);
            model.setItem(r, 0, new QStandardItem(QString::fromStdString(codes[r])));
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
        std::string body, error;
        if (!EngineApi::RequestQuotes(SessionRecord::Instance(), Recording().codes, body, error))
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

void BM_WatchlistRefresh500(benchmark::State& state)
{
    if (Recording().quotes.size() != kReplies) {
        state.SkipWithError("could not record velmora-sim's replies");
        return;
    }
    TempDir dir;
    SteadyEngine engine(Recording());
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    std::string joined;
    for (const std::string& code : Recording().codes)
        joined += (joined.empty() ? "" : ",") + code;
    ConfigStore::Instance().SetString(IniKeys::kSessionSection, IniKeys::kWatchCodes, joined);
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());

    TerminalWatchlist terminal;
    PlainWatchlist plain;
    if (!terminal.exposed || !plain.exposed || terminal.Grid()->RowCount() != kCodes) {
        state.SkipWithError("a window was not shown, or the page did not load 500 codes");
        return;
    }
    terminal.Refresh();
    plain.Refresh();

    Clock::duration terminalTime{};
    Clock::duration plainTime{};
    const int terminalPaints = terminal.paints->Count();
    const int plainPaints = plain.paints->Count();
    for (auto _ : state) {
        auto start = Clock::now();
        terminal.Refresh();
        auto middle = Clock::now();
        if (!plain.Refresh()) {
            state.SkipWithError("the yardstick's request failed");
            return;
        }
        auto end = Clock::now();
        terminalTime += middle - start;
        plainTime += end - middle;
    }
    if (terminal.paints->Count() == terminalPaints || plain.paints->Count() == plainPaints) {
        state.SkipWithError("a refresh was not repainted");
        return;
    }
    // The last row has its price in both: every code of the reply was found.
    if (terminal.Grid()->CellText(kCodes - 1, 2).isEmpty()
        || plain.model.data(plain.model.index(kCodes - 1, 2)).toString().isEmpty()) {
        state.SkipWithError("a refresh did not fill every row");
        return;
    }
    const double n = static_cast<double>(state.iterations());
    const double terminalMs = std::chrono::duration<double, std::milli>(terminalTime).count() / n;
    const double plainMs = std::chrono::duration<double, std::milli>(plainTime).count() / n;
    state.counters["quote_page_ms"] = terminalMs;
    state.counters["simdjson_table_ms"] = plainMs;
    state.counters["ratio"] = terminalMs / plainMs;
}

} // namespace

BENCHMARK(BM_WatchlistRefresh500)->Unit(benchmark::kMillisecond)->Iterations(42);
