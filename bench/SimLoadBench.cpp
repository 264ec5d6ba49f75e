// velmora-sim under load. 50 clients, each logged in to an account of its
// own, place orders on the counter for 30 s, every order on a fresh
// connection as the terminal sends it: orders per second, the median, 99th
// percentile and longest answer, the answers that took a second or more,
// and the errors (no answer, a status outside 2xx, or an answer other than
// the order's kind must give). Every account's books are then checked to
// the cent against its order history.
//
// The peer, measured in the same run: the same 50 clients placing the same
// orders for as long with a reference server, a plain Boost.Beast program
// with a pool of workers, the same token check and one fully synced SQLite
// transaction per order (ReferenceServer); its books are checked too. The
// ratios are velmora-sim's orders per second over the reference's, and
// its 99th percentile over the reference's.
//
// VELMORA_BENCH_LOAD_SECONDS sets each phase's length (default 30).
// VELMORA_BENCH_SIM runs another velmora-sim binary, to compare builds.
#include "session/SessionRecord.h"
#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "ReferenceServer.h"
#include "support/SimBooks.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 50;
// Bounds on each client, whatever the length of a phase. 4000 orders of
// the cycle below cost an account under 900,000 of its 1,000,000 yuan.
constexpr int kOrdersEach = 4000;
// As many workers as clients, so that none waits for a thread.
constexpr size_t kReferenceWorkers = kClients;
// The cheapest share of the market, 4.25 yuan.
constexpr char kCode[] = "sz000725";

int PhaseSeconds()
{
    const char* text = std::getenv("VELMORA_BENCH_LOAD_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

std::string SimBinary()
{
    const char* other = std::getenv("VELMORA_BENCH_SIM");
    return other && *other ? other : VELMORA_SIM_PATH;
}

struct Account {
    std::string user, token;
    int answered = 0; // orders that got an order id, so are in the books; touched by its client alone
};

// One client's run: the time each request took, and the requests that failed.
struct ClientRun {
    std::vector<double> ms;
    int errors = 0;
};

struct Phase {
    double perSecond = 0;
    double p50 = 0, p99 = 0, max = 0;
    int errors = 0;
    // Answers that took a second or more: the cost of a connection dropped
    // for a full backlog, which the client tries again only after 1 s.
    int overOneSecond = 0;
};

// Runs `request` (which says whether it got the answer it should) on every
// client at once, each in a loop until the phase is over or it has made
// `limit` requests.
Phase Load(int seconds, int limit, const std::function<bool(int client, int i)>& request)
{
    std::vector<ClientRun> runs(kClients);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            ClientRun& run = runs[static_cast<size_t>(c)];
            run.ms.reserve(static_cast<size_t>(limit));
            for (int i = 0; i < limit && Clock::now() < end; ++i) {
                const auto before = Clock::now();
                if (!request(c, i))
                    ++run.errors;
                run.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    Phase phase;
    for (const ClientRun& run : runs) {
        all.insert(all.end(), run.ms.begin(), run.ms.end());
        phase.errors += run.errors;
    }
    if (all.empty())
        return phase;
    std::sort(all.begin(), all.end());
    auto at = [&](double q) { return all[std::min(all.size() - 1, static_cast<size_t>(q * static_cast<double>(all.size())))]; };
    phase.perSecond = static_cast<double>(all.size()) / elapsed;
    phase.p50 = at(0.50);
    phase.p99 = at(0.99);
    phase.max = all.back();
    phase.overOneSecond = static_cast<int>(all.end() - std::lower_bound(all.begin(), all.end(), 1000.0));
    return phase;
}

// Order i of a client, in a cycle of four: a market buy that fills, a bid
// below the price limit and a sale of shares bought today, both refused and
// recorded, and a bid at the lower limit that rests.
CounterApi::OrderTicket Ticket(int i, double lowerLimit)
{
    switch (i % 4) {
    case 0:
        return {kCode, false, true, 0, 100};
    case 1:
        return {kCode, false, false, 0.01, 100};
    case 2:
        return {kCode, true, true, 0, 100};
    default:
        return {kCode, false, false, lowerLimit, 100};
    }
}

void BM_OrdersUnderLoad(benchmark::State& state)
{
    SimProcess sim(SimBinary());
    std::vector<Account> accounts(kClients);
    for (int c = 1; c < kClients; ++c) {
        accounts[static_cast<size_t>(c)].user = "load" + std::to_string(c);
        sim.AddArgument("--demo-account");
        sim.AddArgument(accounts[static_cast<size_t>(c)].user + ":" + sim.DemoPassword());
    }
    accounts[0].user = sim.DemoUser();
    if (!sim.Start()) {
        state.SkipWithError(sim.LastError().c_str());
        return;
    }
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(sim.CounterBase());
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    for (Account& a : accounts) {
        a.token = CounterApi::ReadToken(CounterApi::Login(session, a.user, sim.DemoPassword()).body);
        if (a.token.empty()) {
            state.SkipWithError(("cannot log in as " + a.user).c_str());
            return;
        }
    }
    const EngineApi::EngineReply reply = EngineApi::RequestQuotes(session, {kCode});
    std::vector<EngineApi::QuoteItem> quote;
    if (reply.kind != EngineApi::EngineReply::Answered || !EngineApi::ReadQuoteItems(reply.body, quote) ||
        quote.empty()) {
        state.SkipWithError(("no quote: " + reply.error).c_str());
        return;
    }
    const double lowerLimit = std::floor(quote[0].pre_close * 90 + 0.5) / 100;

    const int seconds = PhaseSeconds();
    const std::string orderUrl = sim.CounterBase() + CounterApi::kOrderPath;
    TempDir scratch;
    std::vector<std::string> users;
    for (const Account& a : accounts)
        users.push_back(a.user);
    ReferenceServer reference(scratch.File("reference.db"), users, kReferenceWorkers);
    const std::string referenceUrl = "http://127.0.0.1:" + std::to_string(reference.Port()) + CounterApi::kOrderPath;
    std::vector<int> referenceAnswered(kClients, 0);

    // One order of the cycle to `url`, counted in `answered` when it got an
    // order id; true when its kind is the one the cycle gives it.
    auto place = [&](const std::string& url, const std::string& user, const std::string& token, int i,
                     int& answered) {
        std::string reply, why;
        bool sent = false;
        const bool ok = HttpPost(url, CounterApi::PlaceOrderBody(user, token, Ticket(i, lowerLimit)),
                                 CounterApi::kOrderTimeoutMs, reply, why, &sent);
        const auto kind = CounterApi::Classify(CounterApi::Request::PlaceOrder, ok, sent, reply, why).kind;
        if (!JsonGetString(reply, "order_id").empty())
            ++answered;
        const bool refusedByRule = i % 4 == 1 || i % 4 == 2;
        return kind == (refusedByRule ? CounterApi::CounterReply::Refused : CounterApi::CounterReply::Accepted);
    };
    Phase peer, orders;
    for (auto _ : state) {
        peer = Load(seconds, kOrdersEach, [&](int c, int i) {
            return place(referenceUrl, users[static_cast<size_t>(c)], reference.Token(static_cast<size_t>(c)), i,
                         referenceAnswered[static_cast<size_t>(c)]);
        });
        orders = Load(seconds, kOrdersEach, [&](int c, int i) {
            Account& a = accounts[static_cast<size_t>(c)];
            return place(orderUrl, a.user, a.token, i, a.answered);
        });
    }

    for (size_t c = 0; c < accounts.size(); ++c) {
        const Account& a = accounts[c];
        session.Account = a.user;
        session.Token = a.token;
        const auto account = CounterApi::QueryAccount(session);
        const auto history = CounterApi::QueryOrders(session);
        std::vector<std::string> rows;
        JsonGetObjectArray(history.body, "orders", rows);
        std::string mismatch = SimBooks::Mismatch(account.body, history.body);
        if (rows.size() != static_cast<size_t>(a.answered))
            mismatch += std::to_string(a.answered) + " orders answered, " + std::to_string(rows.size()) + " in the history\n";
        if (!mismatch.empty()) {
            state.SkipWithError(("the books of " + a.user + " do not add up: " + mismatch).c_str());
            return;
        }
        mismatch = reference.Mismatch(a.user, referenceAnswered[c]);
        if (!mismatch.empty()) {
            state.SkipWithError(("the reference's books of " + a.user + " do not add up: " + mismatch).c_str());
            return;
        }
    }
    state.counters["orders_per_s"] = orders.perSecond;
    state.counters["order_p50_ms"] = orders.p50;
    state.counters["order_p99_ms"] = orders.p99;
    state.counters["order_max_ms"] = orders.max;
    state.counters["order_errors"] = orders.errors;
    state.counters["orders_over_1s"] = orders.overOneSecond;
    state.counters["ref_orders_per_s"] = peer.perSecond;
    state.counters["ref_p50_ms"] = peer.p50;
    state.counters["ref_p99_ms"] = peer.p99;
    state.counters["ref_max_ms"] = peer.max;
    state.counters["ref_errors"] = peer.errors;
    state.counters["ratio"] = peer.perSecond > 0 ? orders.perSecond / peer.perSecond : 0;
    state.counters["p99_ratio"] = peer.p99 > 0 ? orders.p99 / peer.p99 : 0;
}

} // namespace

BENCHMARK(BM_OrdersUnderLoad)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();
