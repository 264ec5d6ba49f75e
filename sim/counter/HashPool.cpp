/*
 * Runs queued jobs on a fixed set of threads, lowest rank first and clients in turn within a rank.
 * Submit() files a job and wakes one thread; Work() takes the next and completes its future.
 */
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

std::optional<std::future<void>> HashPool::Submit(const std::string& client, int rank, std::function<void()> job)
{
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    {
        std::lock_guard lock(m_mutex);
        if (m_count >= m_maxWaiting)
            return std::nullopt;
        Rank& jobs = m_ranks[rank];
        auto& queue = jobs.waiting[client];
        // A client stands in `turns` once, however many jobs it has; Work() puts it back while
        // some remain.
        if (queue.empty())
            jobs.turns.push_back(client);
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
        // Reached only when stopping with nothing left, so waiting jobs still run.
        if (m_count == 0)
            return;
        // Emptied ranks are erased below, so the first one has work.
        const auto lowest = m_ranks.begin();
        Rank& jobs = lowest->second;
        std::string client = std::move(jobs.turns.front());
        jobs.turns.pop_front();
        const auto found = jobs.waiting.find(client);
        std::packaged_task<void()> task = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty())
            jobs.waiting.erase(found);
        else
            jobs.turns.push_back(std::move(client));
        if (jobs.turns.empty())
            m_ranks.erase(lowest);
        --m_count;
        // Jobs run unlocked, and what they throw goes into the future, not this thread.
        lock.unlock();
        task();
        lock.lock();
    }
}
