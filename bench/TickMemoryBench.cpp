// Resident memory of the terminal over an hour's worth of ticks, fast
// forward: the real main window, on its watchlist of 2000 codes, gets its
// one-second timer event 3600 times in a row, each followed by its reply
// and the event loop's paint. Its loopback engine plays back three replies
// velmora-sim gave a second apart, in turn, so every tick reads a moved
// market and sets its cells, as every second of a trading hour does.
// Resident memory after the window first showed is the reference; it is
// read again every minute (60 ticks) from the end of the first on, and the
// figure is the largest of those readings, so that growth which a later
// reading hides (a reply in flight, freed again) still shows. The first
// minute is left out of the readings, and reported alone: in it the network
// worker's heap takes the shape its ticks keep (the window's first refresh,
// sent as it shows, has mostly been read by the start).
//
// With the start and the largest reading comes the allocator's split of its
// heap (every thread's): the bytes in use and the bytes freed but kept, so
// that growth shows as the program's own or as the allocator's; the rest of
// the resident size is code, mapped files (the fonts) and stacks.
//
// VELMORA_BENCH_TICKS sets the number of ticks (default 3600).
#include "EngineRecording.h"
#include "platform/TokenVault.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "SteadyEngine.h"
#include "support/TempDir.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/windows/VelDlg.h"

#include <QCoreApplication>
#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimerEvent>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kCodes = 2000;
constexpr int kTickMs = 1000;
constexpr int kMinute = 60;

int Ticks()
{
    const char* text = std::getenv("VELMORA_BENCH_TICKS");
    const int ticks = text ? std::atoi(text) : 0;
    // Two minutes at least: the first is left out of the readings.
    return std::max(ticks > 0 ? ticks : 3600, 2 * kMinute);
}

double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct HeapSplit {
    double usedMiB = 0;
    double freeMiB = 0;
};

HeapSplit HeapNow()
{
    const struct mallinfo2 info = mallinfo2();
    constexpr double kMiB = 1024.0 * 1024.0;
    return {static_cast<double>(info.uordblks + info.hblkhd) / kMiB, static_cast<double>(info.fordblks) / kMiB};
}

// The id of the window's one-second timer, 0 when it has none.
int TickTimerId(QObject* window)
{
    for (const QAbstractEventDispatcher::TimerInfo& timer :
         QAbstractEventDispatcher::instance()->registeredTimers(window)) {
        if (timer.interval == kTickMs)
            return timer.timerId;
    }
    return 0;
}

// Runs the event loop until the page's refresh has its reply applied, and
// then for the repaint; false when the reply takes longer than 10 s.
bool WaitForReply(const CVelQuotePage& quotes)
{
    QDeadlineTimer deadline(10000);
    // The window's own one-second timer wakes the loop if nothing else does.
    while (quotes.Refreshing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const bool replied = !quotes.Refreshing();
    QCoreApplication::processEvents();
    return replied;
}

void BM_HourOfTicksMemory(benchmark::State& state)
{
    EngineRecording recording;
    std::string error;
    if (!EngineRecording::Capture(VELMORA_SIM_PATH, EngineRecording::Codes(kCodes), 3, recording, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string joined;
    for (const std::string& code : recording.codes)
        joined += (joined.empty() ? "" : ",") + code;
    // The engine holds the one copy of the replies: they are measured with
    // the terminal, and a second copy would pad its start.
    SteadyEngine engine(std::move(recording));
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    TokenVault::Instance().SetKeyPath(dir.File("key/token.key"));
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, joined);
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    const int ticks = Ticks();

    for (auto _ : state) {
        CVelDlg window;
        window.show();
        const bool exposed = QTest::qWaitForWindowExposed(&window);
        QCoreApplication::processEvents();
        const int timerId = TickTimerId(&window);
        auto* quotes = qobject_cast<CVelQuotePage*>(window.Page(0));
        if (!exposed || timerId == 0 || !quotes) {
            state.SkipWithError("the main window was not shown or has no one-second timer or watchlist");
            return;
        }
        const HeapSplit startHeap = HeapNow();
        const double startMiB = ResidentMiB();
        double minuteMiB = startMiB;
        double largestMiB = 0;
        HeapSplit largestHeap;
        for (int i = 0; i < ticks; ++i) {
            QTimerEvent tick(timerId);
            QCoreApplication::sendEvent(&window, &tick);
            // The refresh runs on the network worker; the next tick comes
            // once its reply is applied, as a second later it would be, so
            // that no tick finds it still out and skips its turn.
            if (!WaitForReply(*quotes)) {
                state.SkipWithError("a watchlist refresh got no reply within 10 s");
                return;
            }
            if ((i + 1) % kMinute != 0)
                continue;
            const HeapSplit heap = HeapNow();
            const double reading = ResidentMiB();
            if (i + 1 == kMinute) {
                minuteMiB = reading;
            } else if (reading > largestMiB) {
                largestMiB = reading;
                largestHeap = heap;
            }
        }
        const double afterMiB = ResidentMiB();
        if (!window.EngineStatus().Online() || engine.QuoteRequests() < ticks) {
            state.SkipWithError("the window stopped asking the engine during the run");
            return;
        }
        state.counters["ticks"] = ticks;
        state.counters["start_rss_mib"] = startMiB;
        state.counters["minute_rss_mib"] = minuteMiB;
        state.counters["after_rss_mib"] = afterMiB;
        state.counters["largest_rss_mib"] = largestMiB;
        state.counters["ratio"] = largestMiB / startMiB;
        state.counters["start_heap_used_mib"] = startHeap.usedMiB;
        state.counters["start_heap_free_mib"] = startHeap.freeMiB;
        state.counters["largest_heap_used_mib"] = largestHeap.usedMiB;
        state.counters["largest_heap_free_mib"] = largestHeap.freeMiB;
    }
}

} // namespace

BENCHMARK(BM_HourOfTicksMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
