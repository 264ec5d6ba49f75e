#include "HashPool.h"

HashPool::HashPool(size_t threads, size_t maxWaiting) : m_maxWaiting(maxWaiting)
{
    for (size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

HashPool::~HashPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

std::optional<std::future<void>> HashPool::Submit(const std::string& client, std::function<void()> job)
{
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    {
        std::lock_guard lock(m_mutex);
        if (m_count >= m_maxWaiting)
            return std::nullopt;
        auto& queue = m_waiting[client];
        if (queue.empty())
            m_turns.push_back(client);
        queue.push_back(std::move(task));
        ++m_count;
    }
    m_ready.notify_one();
    return done;
}

void HashPool::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_ready.wait(lock, [this] { return m_stopping || m_count > 0; });
        if (m_count == 0)
            return;
        const std::string client = std::move(m_turns.front());
        m_turns.pop_front();
        auto found = m_waiting.find(client);
        std::packaged_task<void()> task = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty())
            m_waiting.erase(found);
        else
            m_turns.push_back(client);
        --m_count;
        lock.unlock();
        task();
        lock.lock();
    }
}
