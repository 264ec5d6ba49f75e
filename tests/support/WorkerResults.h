#pragma once

#include "net/NetWorker.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

// What a NetWorker's completions hand in, by request number, with the
// moment each arrived, and a bounded wait for them.
class WorkerResults {
public:
    using Clock = std::chrono::steady_clock;

    struct Arrival {
        NetResult result;
        Clock::time_point at;
    };

    // The completion that files its result under `id`.
    NetWorker::Completion For(int id);
    // Waits until `count` results are in, or `limit` has passed.
    bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30));
    std::optional<Arrival> Get(int id) const;
    size_t Count() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<int, Arrival> m_results;
};
