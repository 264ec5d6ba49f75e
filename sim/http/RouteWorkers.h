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
// bound, and end after a while without any, except the `kept` ones that
// start at once and stay. Those are for a burst of logins: each waits on
// its thread for its password check, and while the checks map and unmap
// their 64 MiB a new thread takes tens of milliseconds to make, so a burst
// that had to make its threads would hold up every request behind it.
class RouteWorkers {
public:
    static constexpr size_t kMaxThreads = 256;
    static constexpr std::chrono::seconds kIdle{30};

    explicit RouteWorkers(size_t kept = 0);
    ~RouteWorkers();
    RouteWorkers(const RouteWorkers&) = delete;
    RouteWorkers& operator=(const RouteWorkers&) = delete;

    void Post(std::function<void()> work);
    // Runs what is queued, then waits for every thread to end.
    void Stop();

private:
    void Work();
    // Starts a thread; false when none is to be had. Under m_mutex.
    bool Spawn();

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_ended;
    std::deque<std::function<void()>> m_queue;
    const size_t m_kept;
    size_t m_threads = 0;
    size_t m_idle = 0;
    bool m_stopping = false;
};
