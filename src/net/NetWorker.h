#pragma once

#include "net/CurlLibrary.h"
#include "net/NetRequest.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// Runs HTTP requests on a thread of its own, many at once, with libcurl's
// multi interface: each request behaves exactly as a blocking HttpRequest
// of the same values (one deadline, redirects, proxies, error texts), and
// its result goes to the completion given with it, called on the worker's
// thread. The caller never waits on the network; it only queues a value.
//
// Background requests name a slot ("status", "quote" ...): while a request
// of a slot is in flight another of the same slot is refused, so a tick
// that finds its request still running skips its turn.
//
// The destructor abandons every request at once, queued or running, and
// returns without waiting out any time limit; no completion is called once
// it has begun (one already running is let finish).
//
// The worker opens libcurl (CurlLibrary) when its first request comes, on
// its own thread: a worker made at start costs the start nothing, and
// requests queue meanwhile. Without libcurl every request fails at once
// with "winhttp open failed".
class NetWorker {
public:
    using Completion = std::function<void(NetResult)>;

    NetWorker();
    ~NetWorker();
    NetWorker(const NetWorker&) = delete;
    NetWorker& operator=(const NetWorker&) = delete;

    // Queues `request`; `done` gets its result. With a slot, false (and no
    // completion, ever) when a request of that slot is still in flight.
    bool Submit(NetRequest request, Completion done, const std::string& slot = {});

    // Held, the worker starts none of the requests queued meanwhile, nor
    // opens libcurl for them; let go, it runs them. Requests already
    // running go on either way.
    void Hold(bool held);

private:
    struct Job;
    void Run();
    // Waits until a request is queued and the worker is not held, or the
    // worker stops; false at the stop.
    bool AwaitRequest();
    void RunTransfers();
    // Without a multi handle: every request ends at once, failed.
    void FailEveryRequest();
    // Wakes the worker's wait, to stop when `stop`.
    void WakeWorker(bool stop);
    void Finish(Job& job);

    std::mutex m_mutex;
    // Wakes the worker while it has no multi handle to wait in.
    std::condition_variable m_wake;
    // Set by the worker's thread at its first request; guarded by m_mutex
    // until then, and only read afterwards.
    const CurlLibrary* m_curl = nullptr;
    CURLM* m_multi = nullptr;
    // Guarded by m_mutex: what the caller hands over, and the slots in flight.
    std::deque<Job*> m_queue;
    std::set<std::string> m_busySlots;
    bool m_held = false;
    bool m_stopping = false;
    std::thread m_thread;
};
