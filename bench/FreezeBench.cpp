// How long the window stands still while the counter is slow: the longest
// gap between two events of a 1 ms timer on the user-interface thread
// while the counter takes 5 s to answer an order and the engine 1.5 s for
// each quote, from the click on 提交委托 until its answer is shown. The
// yardstick, in the same run, is the same order sent the blocking way on
// that thread, where the window stands still for the whole request.
#include "EventsUntil.h"
#include "GapMeter.h"

#include "api/CounterApi.h"
#include "net/HttpClient.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "ui/kit/KsPageBase.h"
#include "ui/windows/VelDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kOrderDelayMs = 5000;
constexpr int kQuoteDelayMs = 1500;
constexpr int kTradeSection = 1;

// The slow counter and engine on loopback ports of their own.
struct SlowPeers {
    LoopbackHttpServer counter;
    LoopbackHttpServer engine;

    SlowPeers()
    {
        counter.Routes().Post(CounterApi::kOrderPath, [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kOrderDelayMs));
            res.set_content(R"({"ok":true,"msg":"已报","order_id":"B1"})", "application/json");
        });
        counter.Routes().Get("/api/account.php", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ok":true,"cash":100000,"total_asset":100000,"positions":[]})", "application/json");
        });
        engine.Routes().Get("/api/quote", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kQuoteDelayMs));
            res.set_content(R"({"items":[{"code":"sh600000","last":10.0,"pre_close":9.9}]})", "application/json");
        });
        engine.Routes().Get("/api/status", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ok":true,"logged_in":true,"sub_count":1})", "application/json");
        });
        counter.Start();
        engine.Start();
    }
};

QPushButton* FindButton(QWidget* page, const QString& text)
{
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The terminal: the main window on 交易, one click on 提交委托, events
// handled until the answer replaces the in-progress text.
double TerminalGapMs(benchmark::State& state)
{
    auto window = std::make_unique<CVelDlg>();
    window->show();
    window->SelectSection(kTradeSection);
    KsPageBase* page = window->Page(kTradeSection);
    QPushButton* submit = page ? FindButton(page, QStringLiteral("提交委托")) : nullptr;
    if (!submit) {
        state.SkipWithError("no 提交委托 on the order page");
        return 0;
    }
    QCoreApplication::processEvents();

    const QString inProgress = QStringLiteral("正在提交委托...");
    GapMeter meter;
    submit->click();
    QLabel* result = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == inProgress)
            result = label;
    if (result && !EventsUntil([&] { return result->text() != inProgress; }, kOrderDelayMs * 3))
        state.SkipWithError("the order's answer was never shown");
    return meter.LongestMs();
}

// The yardstick: the same order, sent the blocking way on this thread.
double BlockingGapMs()
{
    CounterApi::OrderTicket ticket{"sh600000", false, false, 10.0, 100};
    const NetRequest request = CounterApi::PlaceOrderRequest(SessionRecord::Instance(), ticket);
    GapMeter meter;
    QTimer::singleShot(0, [&] { HttpFetch(request); });
    // The timer fires once more after the request has returned.
    EventsUntil([] { return false; }, kOrderDelayMs + 100);
    return meter.LongestMs();
}

void BM_LongestStillDuringSlowOrder(benchmark::State& state)
{
    TempDir dir;
    SlowPeers peers;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    SessionRecord& session = SessionRecord::Instance();
    session.SetEngineAddress("127.0.0.1", peers.engine.Port());
    session.SetApiBase(peers.counter.Url());
    session.Account = "bench";
    session.Token = "bench-token";

    double terminal = 0, blocking = 0;
    for (auto _ : state) {
        terminal = TerminalGapMs(state);
        blocking = BlockingGapMs();
    }
    state.counters["terminal_ms"] = terminal;
    state.counters["blocking_ms"] = blocking;
    state.counters["ratio"] = blocking > 0 ? terminal / blocking : 0;
}
BENCHMARK(BM_LongestStillDuringSlowOrder)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
