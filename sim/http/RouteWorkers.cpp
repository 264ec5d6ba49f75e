#include "RouteWorkers.h"

#include <system_error>
#include <thread>

RouteWorkers::~RouteWorkers()
{
    Stop();
}

void RouteWorkers::Post(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(work));
    if (m_queue.size() > m_idle && m_threads < kMaxThreads) {
        try {
            std::thread([this] { Work(); }).detach();
            ++m_threads;
        } catch (const std::system_error&) {
            // No thread to be had: the work waits for a running one.
        }
    }
    m_work.notify_one();
}

void RouteWorkers::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_work.wait_for(lock, kIdle, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_queue.empty())
            break; // idle too long, or stopping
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
