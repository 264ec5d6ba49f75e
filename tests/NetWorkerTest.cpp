/*
 * Runs the network worker against local servers: Submit queues a request, its completion receives
 * a NetResult, and destroying the worker ends whatever is still pending. A raw peer records the
 * exact bytes or holds a connection open, while an HTTP server with a Gate keeps requests waiting
 * until the test lets them go. A named slot accepts one request at a time; requests without a slot
 * are not limited that way. The result stores are declared before the workers, so they outlive
 * them.
 */
#include "net/NetWorker.h"

#include "support/LoopbackHttpServer.h"
#include "support/RawPeer.h"
#include "support/WireRequests.h"
#include "support/WorkerResults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kOkAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";

// Server handlers wait here until the test opens the gate (or a bound
// passes, so that a failing test still ends).
class Gate {
public:
    // Nothing closes the gate again, so later waiters pass straight through.
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // One more arrival; waits until `count` have arrived or the gate opens.
    // True when the arrivals met.
    bool Meet(int count)
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        // Wakes the earlier arrivals so that they check the new count. The lock is released while
        // waiting, which lets the others in. The result is false when the gate opens or 10 s pass
        // before enough have arrived.
        m_changed.notify_all();
        return m_changed.wait_for(lock, 10s, [&] { return m_arrived >= count || m_open; }) && m_arrived >= count;
    }
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
    bool m_open = false;
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

} // namespace

TEST(NetWorker, SendsTheBytesOfTheBlockingClient)
{
    RawPeer peer(RawPeer::Answer(kOkAnswer));
    WorkerResults results;
    NetWorker worker;
    // The request holds the URL, whether to post, the body and the time limit in milliseconds.
    ASSERT_TRUE(worker.Submit({peer.Url("/api/quote?codes=sh600000%2Csz300905"), false, "", 3000}, results.For(0)));
    // The first request finishes before the second goes out, which fixes their order at the peer.
    ASSERT_TRUE(results.WaitFor(1));
    ASSERT_TRUE(worker.Submit({peer.Url("/api/login.php"), true, "action=login&user=a%26b&pass=x", 3000},
                              results.For(1)));
    ASSERT_TRUE(results.WaitFor(2));
    for (int id : {0, 1}) {
        EXPECT_TRUE(results.Get(id)->result.ok) << results.Get(id)->result.error;
        EXPECT_EQ(results.Get(id)->result.body, "{}");
        EXPECT_TRUE(results.Get(id)->result.requestSent);
    }

    auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], WireGet(peer.Port(), "/api/quote?codes=sh600000%2Csz300905"));
    EXPECT_EQ(requests[1], WirePost(peer.Port(), "/api/login.php", "action=login&user=a%26b&pass=x"));
}

TEST(NetWorker, UrlsThatDoNotParseEndWithoutAConnection)
{
    struct Case {
        const char* url;
        const char* error;
    } cases[] = {{"", "empty url"}, {"127.0.0.1:9730/api/status", "bad url"}, {"ftp://127.0.0.1/x", "bad url"}};
    WorkerResults results;
    NetWorker worker;
    // Submit accepts even a URL it cannot use; the failure arrives through the completion, with
    // requestSent false.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        ASSERT_TRUE(worker.Submit({cases[i].url, true, "a=1", 3000}, results.For(i)));
    ASSERT_TRUE(results.WaitFor(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].url);
        const NetResult r = results.Get(i)->result;
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, cases[i].error);
        EXPECT_EQ(r.body, "");
        EXPECT_FALSE(r.requestSent);
    }
}

// Every request is held at the server until all of them have arrived, so
// they can only complete if they are in flight together.
TEST(NetWorker, ManyRequestsInFlightAtOnceEachGetTheirOwnAnswer)
{
    constexpr int kRequests = 6;
    Gate gate;
    LoopbackHttpServer server;
    server.Routes().Get(R"(/id/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        // If requests were sent one after another, the first would wait out the gate's 10 s and
        // answer "0 alone". The requests' own limit of 15 s is longer, so that answer could still
        // arrive and show the cause.
        const bool together = gate.Meet(kRequests);
        res.set_content(std::string(req.matches[1]) + (together ? " together" : " alone"), "text/plain");
    });
    server.Start();

    WorkerResults results;
    NetWorker worker;
    for (int i = 0; i < kRequests; ++i)
        ASSERT_TRUE(worker.Submit({server.Url("/id/" + std::to_string(i)), false, "", 15000}, results.For(i)));
    ASSERT_TRUE(results.WaitFor(kRequests));
    for (int i = 0; i < kRequests; ++i) {
        const NetResult r = results.Get(i)->result;
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.body, std::to_string(i) + " together");
    }
}

TEST(NetWorker, ASlotTakesOneRequestAtATime)
{
    Gate gate;
    LoopbackHttpServer server;
    server.Routes().Get("/held", [&](const httplib::Request&, httplib::Response& res) {
        gate.Wait();
        res.set_content("held", "text/plain");
    });
    server.Start();
    const NetRequest held{server.Url("/held"), false, "", 15000};

    WorkerResults results;
    NetWorker worker;
    ASSERT_TRUE(worker.Submit(held, results.For(0), "quote"));
    // A refused request's completion is dropped at once, never kept for later.
    auto refusedAlive = std::make_shared<int>(0);
    // The pointer is moved into the completion, leaving that as its sole owner. Once this has
    // expired, the refused completion is known to be destroyed.
    std::weak_ptr<int> refusedSeen = refusedAlive;
    EXPECT_FALSE(worker.Submit(held, [alive = std::move(refusedAlive), done = results.For(1)](NetResult r) {
        done(std::move(r));
    }, "quote"));
    EXPECT_TRUE(refusedSeen.expired());
    EXPECT_TRUE(worker.Submit(held, results.For(2), "status"));
    // With no slot name, requests do not block each other, even while others are held.
    EXPECT_TRUE(worker.Submit(held, results.For(3)));
    EXPECT_TRUE(worker.Submit(held, results.For(4)));

    gate.Open();
    // Five were submitted and one refused, so four results are due and id 1 must stay empty.
    ASSERT_TRUE(results.WaitFor(4));
    EXPECT_FALSE(results.Get(1));
    for (int id : {0, 2, 3, 4})
        EXPECT_EQ(results.Get(id)->result.body, "held") << id;

    // Its request done, the slot takes the next one.
    EXPECT_TRUE(worker.Submit(held, results.For(5), "quote"));
    ASSERT_TRUE(results.WaitFor(5));
    EXPECT_TRUE(results.Get(5)->result.ok);
    EXPECT_EQ(results.Count(), 5u);
}

// A completion may queue the next request of its own slot.
TEST(NetWorker, ACompletionMayRefillItsSlot)
{
    RawPeer peer(RawPeer::Answer(kOkAnswer));
    WorkerResults results;
    NetWorker worker;
    std::atomic<bool> refilled = false;
    auto first = [&, second = results.For(1)](NetResult) {
        // The slot has to be released before the completion runs, or this call would be refused.
        // The flag is atomic because the completion and the test may be on different threads.
        refilled = worker.Submit({peer.Url(), false, "", 3000}, second, "status");
    };
    ASSERT_TRUE(worker.Submit({peer.Url(), false, "", 3000}, first, "status"));
    ASSERT_TRUE(results.WaitFor(1));
    EXPECT_TRUE(refilled);
    EXPECT_TRUE(results.Get(1)->result.ok);
}

TEST(NetWorker, EndingAbandonsStalledAndQueuedRequestsAtOnce)
{
    // Reads the request and then keeps the connection open without an answer.
    RawPeer stalled({RawPeer::Read(), RawPeer::Hold()});
    std::atomic<int> completions = 0;
    auto count = [&](NetResult) { ++completions; };
    auto worker = std::make_unique<NetWorker>();
    ASSERT_TRUE(worker->Submit({stalled.Url("/api/order.php"), true, "action=place", 9000}, count));
    // Waits for the request to reach the peer, so that an exchange under way, and not merely a
    // queued one, is abandoned.
    ASSERT_TRUE(WaitUntil([&] { return stalled.Requests().size() == 1; }));
    // Queued last, likely not yet started when the worker goes.
    ASSERT_TRUE(worker->Submit({stalled.Url("/api/status"), false, "", 9000}, count));

    const auto start = Clock::now();
    worker.reset();
    const auto ending = Clock::now() - start;
    // Far inside the 9 s the requests were allowed.
    EXPECT_LT(ending, 3s);
    // Checked once the worker is gone: abandoned requests end without calling their completion,
    // not even with an error.
    EXPECT_EQ(completions, 0);
}
