// velmora-sim beside slow clients. 2000 slow-header and 2000 slow-body
// connections are opened on each port, from 127.0.0.2 to 127.0.0.254, each
// sending a byte a second; meanwhile a terminal on 127.0.0.1 polls the
// engine's /api/status 200 times and places 20 orders, one after another,
// within the slow clients' first seconds: the median and longest status
// answer and the longest order answer (the goals: a status poll within
// 100 ms, an order within 1 s).
//
// The peer, measured in the same run: the same requests to the same
// simulator with no slow client open. The ratio is the median status answer
// with the slow clients over the one without.
#include "session/SessionRecord.h"
#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/HttpClient.h"
#include "support/SimProcess.h"
#include "support/SlowClients.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlowEach = 2000; // of each kind on each port
constexpr int kPolls = 200;
constexpr int kOrders = 20;

struct Answers {
    double statusMedian = 0, statusMax = 0, orderMax = 0;
    int errors = 0;
};

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

Answers Ask(const SessionRecord& session)
{
    std::vector<double> polls;
    Answers answers;
    for (int i = 0; i < kPolls; ++i) {
        const auto before = Clock::now();
        if (EngineApi::RequestStatus(session).kind != EngineApi::EngineReply::Answered)
            ++answers.errors;
        polls.push_back(Ms(before));
        if (i % (kPolls / kOrders) == 0) {
            const auto sent = Clock::now();
            // Market buys of one lot: a million yuan pays for thousands.
            if (CounterApi::PlaceOrder(session, {"sz000725", false, true, 0, 100}).kind !=
                CounterApi::CounterReply::Accepted)
                ++answers.errors;
            answers.orderMax = std::max(answers.orderMax, Ms(sent));
        }
    }
    std::sort(polls.begin(), polls.end());
    answers.statusMedian = polls[polls.size() / 2];
    answers.statusMax = polls.back();
    return answers;
}

void BM_BesideSlowClients(benchmark::State& state)
{
    if (!SlowClients::RoomFor(4 * kSlowEach)) {
        state.SkipWithError("the file limit is too low for the slow clients");
        return;
    }
    SimProcess sim(VELMORA_SIM_PATH);
    if (!sim.Start()) {
        state.SkipWithError(sim.LastError().c_str());
        return;
    }
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(sim.CounterBase());
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    session.Account = sim.DemoUser();
    session.Token = CounterApi::ReadToken(CounterApi::Login(session, sim.DemoUser(), sim.DemoPassword()).body);

    Answers alone, beside;
    for (auto _ : state) {
        alone = Ask(session);
        SlowClients slow;
        std::string error;
        for (int port : {sim.EnginePort(), sim.CounterPort()}) {
            if (!slow.Open(port, SlowClients::Kind::Header, kSlowEach, error) ||
                !slow.Open(port, SlowClients::Kind::Body, kSlowEach, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        slow.Trickle(std::chrono::milliseconds(1000));
        beside = Ask(session);
        if (slow.Closed(SlowClients::Kind::Header) > 0) {
            state.SkipWithError("slow clients were cut before the answers were in");
            return;
        }
    }
    state.counters["status_median_ms"] = beside.statusMedian;
    state.counters["status_max_ms"] = beside.statusMax;
    state.counters["order_max_ms"] = beside.orderMax;
    state.counters["errors"] = beside.errors + alone.errors;
    state.counters["alone_status_median_ms"] = alone.statusMedian;
    state.counters["alone_status_max_ms"] = alone.statusMax;
    state.counters["alone_order_max_ms"] = alone.orderMax;
    state.counters["ratio"] = alone.statusMedian > 0 ? beside.statusMedian / alone.statusMedian : 0;
}

} // namespace

BENCHMARK(BM_BesideSlowClients)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();
