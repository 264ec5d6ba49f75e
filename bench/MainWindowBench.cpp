// The main window's share of the one-second tick against a loopback engine:
// a steady engine (the status poll finds nothing new and draws nothing)
// against one whose subscription count moves every second (navigation bar
// and side card redrawn), and one whole paint of the window per theme.
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "ui/kit/KsTheme.h"
#include "ui/windows/VelDlg.h"

#include <QApplication>

#include <memory>
#include <QImage>

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

namespace {

struct Engine {
    LoopbackHttpServer server;
    std::atomic<bool> moving{false};
    std::atomic<int> count{0};

    Engine()
    {
        server.Routes().Get("/api/status", [this](const httplib::Request&, httplib::Response& res) {
            const int subscribed = moving ? ++count : 3;
            res.set_content(R"({"ok":true,"logged_in":true,"sub_count":)" + std::to_string(subscribed) + "}",
                            "application/json");
        });
        server.Start();
    }
};

struct Fixture {
    TempDir dir;
    Engine engine;
    CVelDlg* window = nullptr;

    Fixture()
    {
        ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
        ConfigStore::Instance().SetBool(IniKeys::kAutoRefresh, false);
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.server.Port());
        window = new CVelDlg;
        window->show();
        QCoreApplication::processEvents();
    }
    ~Fixture() { delete window; }
};

// Made in main, after the application, and destroyed before it: the
// window must not outlive QApplication.
std::unique_ptr<Fixture> g_fixture;

Fixture& Shared()
{
    return *g_fixture;
}

void BM_EnginePoll(benchmark::State& state)
{
    Fixture& f = Shared();
    f.engine.moving = state.range(0) != 0;
    for (auto _ : state) {
        f.window->PollEngineStatus();
        QCoreApplication::processEvents();
    }
    state.SetLabel(state.range(0) ? "moving count" : "steady");
}
BENCHMARK(BM_EnginePoll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WholeWindowPaint(benchmark::State& state)
{
    Fixture& f = Shared();
    KsTheme::SetDark(state.range(0) != 0);
    QImage image(f.window->size(), QImage::Format_RGB32);
    for (auto _ : state)
        f.window->render(&image);
    KsTheme::SetDark(true);
    state.SetLabel(state.range(0) ? "dark" : "light");
}
BENCHMARK(BM_WholeWindowPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_fixture = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}
