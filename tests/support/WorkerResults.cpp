/*
 * Files results by request number under one mutex and wakes the waiting test at each arrival.
 */
#include "support/WorkerResults.h"

NetWorker::Completion WorkerResults::For(int id)
{
    // The completion keeps a pointer to this object, which must outlive it.
    return [this, id](NetResult result) {
        std::lock_guard lock(m_mutex);
        m_results[id] = {std::move(result), Clock::now()};
        m_arrived.notify_all();
    };
}

bool WorkerResults::WaitFor(size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // Counts distinct ids: a second result under the same id replaces the first.
    return m_arrived.wait_for(lock, limit, [&] { return m_results.size() >= count; });
}

std::optional<WorkerResults::Arrival> WorkerResults::Get(int id) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_results.find(id);
    if (found == m_results.end())
        return std::nullopt;
    return found->second;
}

size_t WorkerResults::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_results.size();
}
