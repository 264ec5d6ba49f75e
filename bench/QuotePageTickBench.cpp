// One tick of the watchlist page against a loopback engine, 100 codes: a
// market standing still (the same reply again: no parsing, no cell set)
// against one where every reply differs (read, format and set 1200 cells).
// The request itself is in both; HttpGetBench measures it alone. Each tick
// lasts until its reply, which comes from the network worker, is applied.
#include "session/ConfigStore.h"
#include "session/SessionRecord.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "ui/pages/VelQuotePage.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

namespace {

constexpr int kCodes = 100;

std::string Code(int i)
{
    return "sh" + std::to_string(600000 + i);
}

std::string Reply(int version)
{
    std::string body = R"({"items":[)";
    for (int i = 0; i < kCodes; ++i) {
        const std::string price = std::to_string(10 + i % 50) + "." + std::to_string(version % 100);
        body += (i ? "," : "") + std::string(R"({"code":")") + Code(i) + R"(","last":)" + price
                + R"(,"pre_close":10.5,"open":10.6,"high":11.2,"low":10.1,"change":0.12,"change_pct":1.15,)"
                  R"("volume":123456,"bid1":)" + price + R"(,"ask1":10.99})";
    }
    return body + "]}";
}

struct Engine {
    LoopbackHttpServer server;
    std::atomic<bool> moving{false};
    std::atomic<int> version{0};

    Engine()
    {
        server.Routes().Get("/api/quote", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(Reply(moving ? ++version : 0), "application/json");
        });
        server.Start();
    }
};

struct Page {
    TempDir dir;
    Engine engine;
    QWidget host;
    CVelQuotePage* page;

    explicit Page(bool moving)
    {
        std::string codes;
        for (int i = 0; i < kCodes; ++i)
            codes += (i ? "," : "") + Code(i);
        ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
        ConfigStore::Instance().SetString("VelmoraStockAgent", "WatchCodes", codes);
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.server.Port());
        engine.moving = moving;
        host.resize(1100, 700);
        page = new CVelQuotePage(&host);
        page->setGeometry(0, 0, 1100, 700);
        page->show();
        host.show();
        page->OnPageActivated();
        WaitForReply();
    }

    void WaitForReply()
    {
        while (page->Refreshing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
};

void Tick(benchmark::State& state, bool moving)
{
    Page page(moving);
    for (auto _ : state) {
        page.page->OnTick();
        page.WaitForReply();
    }
}

void StandingMarket(benchmark::State& state)
{
    Tick(state, false);
}
BENCHMARK(StandingMarket)->Unit(benchmark::kMicrosecond);

void MovingMarket(benchmark::State& state)
{
    Tick(state, true);
}
BENCHMARK(MovingMarket)->Unit(benchmark::kMicrosecond);

}
