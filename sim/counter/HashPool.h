#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The threads that check passwords. Each hash takes 64 MiB for a moment,
// so a fixed number of threads bounds what logins can take of the
// machine, however many arrive at once, and a bounded queue bounds how
// long they wait: past it a login is turned away at once. The waiting
// jobs are served one client address at a time in turn, so an address
// sending many attempts holds back a login from another address by one
// hash at most, not by its whole queue.
class HashPool {
public:
    static constexpr size_t kDefaultThreads = 4;
    static constexpr size_t kMaxWaiting = 64;

    explicit HashPool(size_t threads, size_t maxWaiting = kMaxWaiting);
    // Runs what is still waiting, then joins the threads.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    // Queues `job` behind the other jobs of `client`; nullopt, with
    // nothing queued, when `maxWaiting` jobs are waiting already.
    std::optional<std::future<void>> Submit(const std::string& client, std::function<void()> job);

private:
    void Work();

    const size_t m_maxWaiting;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::map<std::string, std::deque<std::packaged_task<void()>>> m_waiting; // by client
    std::deque<std::string> m_turns; // the clients with jobs waiting, the next to be served first
    size_t m_count = 0;              // jobs waiting
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
