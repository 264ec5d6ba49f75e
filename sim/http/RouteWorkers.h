#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

// The threads the routes run on. A route may wait on the database or on
// password hashing, so it cannot run on the threads that move the bytes of
// every connection; here a request holds a thread only while its route runs,
// never while its client is sending. Threads start as work comes, up to a
// bound, and end after a while without any.
class RouteWorkers {
public:
    static constexpr size_t kMaxThreads = 256;
    static constexpr std::chrono::seconds kIdle{30};

    RouteWorkers() = default;
    ~RouteWorkers();
    RouteWorkers(const RouteWorkers&) = delete;
    RouteWorkers& operator=(const RouteWorkers&) = delete;

    void Post(std::function<void()> work);
    // Runs what is queued, then waits for every thread to end.
    void Stop();

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_ended;
    std::deque<std::function<void()>> m_queue;
    size_t m_threads = 0;
    size_t m_idle = 0;
    bool m_stopping = false;
};
