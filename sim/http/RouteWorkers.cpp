#include "RouteWorkers.h"

#include <algorithm>
#include <system_error>
#include <thread>

RouteWorkers::RouteWorkers(size_t kept) : m_kept(std::min(kept, kMaxThreads))
{
    std::lock_guard lock(m_mutex);
    while (m_threads < m_kept && Spawn()) {
    }
}

RouteWorkers::~RouteWorkers()
{
    Stop();
}

void RouteWorkers::Post(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(work));
    // Without a thread to be had, the work waits for a running one.
    if (m_queue.size() > m_idle && m_threads < kMaxThreads)
        Spawn();
    m_work.notify_one();
}

bool RouteWorkers::Spawn()
{
    try {
        std::thread([this] { Work(); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++m_threads;
    return true;
}

void RouteWorkers::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_work.wait_for(lock, kIdle, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_queue.empty()) {
            if (m_stopping || m_threads > m_kept)
                break; // stopping, or idle too long and not one of the kept
            continue;
        }
        std::function<void()> work = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
    // Counted down under the lock, so Stop() cannot return (and this object
    // go away) before the thread is done with it.
    --m_threads;
    m_ended.notify_all();
}

void RouteWorkers::Stop()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    m_work.notify_all();
    m_ended.wait(lock, [this] { return m_threads == 0; });
}
