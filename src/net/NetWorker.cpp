#include "net/NetWorker.h"

#include "net/HttpExchange.h"

#include <map>
#include <memory>

// One request on its way: its exchange, its completion and its slot.
struct NetWorker::Job {
    Job(NetRequest request, Completion done, std::string slot)
        : exchange(std::move(request)), done(std::move(done)), slot(std::move(slot))
    {
    }
    HttpExchange exchange;
    Completion done;
    std::string slot;
};

namespace {

// How long the worker sleeps in one wait when libcurl names no sooner
// time; a new request or the destructor wakes it at once.
constexpr int kIdleWaitMs = 1000;

} // namespace

NetWorker::NetWorker() : m_thread([this] { Run(); })
{
}

NetWorker::~NetWorker()
{
    WakeWorker(true);
    m_thread.join();
    for (Job* job : m_queue)
        delete job;
    if (m_multi)
        m_curl->multi_cleanup(m_multi);
}

bool NetWorker::Submit(NetRequest request, Completion done, const std::string& slot)
{
    auto job = std::make_unique<Job>(std::move(request), std::move(done), slot);
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        if (!slot.empty() && !m_busySlots.insert(slot).second)
            return false;
        m_queue.push_back(job.release());
    }
    WakeWorker(false);
    return true;
}

void NetWorker::Hold(bool held)
{
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
    }
    WakeWorker(false);
}

void NetWorker::WakeWorker(bool stop)
{
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = m_stopping || stop;
        curl = m_curl;
        multi = m_multi;
    }
    // Before its multi handle exists the worker waits on m_wake, or has
    // not begun to wait, and looks at the queue and the stop first.
    m_wake.notify_one();
    if (multi)
        curl->multi_wakeup(multi);
}

// The slot is free again before the completion runs, so that a completion
// may queue the next request of its slot.
void NetWorker::Finish(Job& job)
{
    {
        std::lock_guard lock(m_mutex);
        if (!job.slot.empty())
            m_busySlots.erase(job.slot);
        if (m_stopping)
            return;
    }
    if (job.done)
        job.done(std::move(job.exchange.Result()));
}

// libcurl and its tree of libraries take a while to load. The worker's
// first request opens them, on this thread: whoever made the worker goes on
// meanwhile, and a worker that is never asked anything never loads them.
void NetWorker::Run()
{
    if (!AwaitRequest())
        return;
    const CurlLibrary* curl = CurlLibrary::Get();
    CURLM* multi = curl ? curl->multi_init() : nullptr;
    if (!multi) {
        FailEveryRequest();
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_curl = curl;
        m_multi = multi;
    }
    RunTransfers();
}

bool NetWorker::AwaitRequest()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_stopping || (!m_held && !m_queue.empty()); });
    return !m_stopping;
}

void NetWorker::FailEveryRequest()
{
    while (AwaitRequest()) {
        std::deque<Job*> arrived;
        {
            std::lock_guard lock(m_mutex);
            arrived.swap(m_queue);
        }
        for (Job* raw : arrived) {
            std::unique_ptr<Job> job(raw);
            // With libcurl open but no multi handle, a hop is failed unrun.
            for (CURL* easy = job->exchange.Start(); easy; easy = job->exchange.HopDone(CURLE_FAILED_INIT)) {
            }
            Finish(*job);
        }
    }
}

void NetWorker::RunTransfers()
{
    // The running jobs by the easy handle of their current hop; only this
    // thread touches them.
    std::map<CURL*, std::unique_ptr<Job>> running;
    for (;;) {
        std::deque<Job*> arrived;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            if (!m_held)
                arrived.swap(m_queue);
        }
        for (Job* raw : arrived) {
            std::unique_ptr<Job> job(raw);
            if (CURL* easy = job->exchange.Start()) {
                m_curl->multi_add_handle(m_multi, easy);
                running.emplace(easy, std::move(job));
            } else {
                Finish(*job);
            }
        }

        int stillRunning = 0;
        m_curl->multi_perform(m_multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = m_curl->multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            m_curl->multi_remove_handle(m_multi, easy);
            auto found = running.find(easy);
            std::unique_ptr<Job> job = std::move(found->second);
            running.erase(found);
            if (CURL* next = job->exchange.HopDone(code)) {
                m_curl->multi_add_handle(m_multi, next);
                running.emplace(next, std::move(job));
            } else {
                Finish(*job);
            }
        }
        m_curl->multi_poll(m_multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
    // Abandoned: each connection is closed as its handle goes, and no
    // completion is called.
    for (auto& [easy, job] : running)
        m_curl->multi_remove_handle(m_multi, easy);
}
