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
// long they wait: past it a login is turned away at once.
//
// A waiting job has a rank, and a lower rank is served first: the caller
// ranks the logins of those with a good record ahead of those from where
// logins have been failing, so that a burst of wrong ones holds back a
// right one by the checks already running, not by its whole queue. Within
// a rank the client addresses take turns, so one address sending many
// attempts holds back another by one hash at most.
class HashPool {
public:
    static constexpr size_t kDefaultThreads = 4;
    static constexpr size_t kMaxWaiting = 64;

    explicit HashPool(size_t threads, size_t maxWaiting = kMaxWaiting);
    // Runs what is still waiting, then joins the threads.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    // Queues `job` behind the other jobs of `client` in `rank`; nullopt,
    // with nothing queued, when `maxWaiting` jobs are waiting already.
    std::optional<std::future<void>> Submit(const std::string& client, int rank, std::function<void()> job);
    // The most jobs it holds at once, running and waiting.
    size_t Capacity() const { return m_threads.size() + m_maxWaiting; }

private:
    // The jobs of one rank.
    struct Rank {
        std::map<std::string, std::deque<std::packaged_task<void()>>> waiting; // by client
        std::deque<std::string> turns; // the clients with jobs waiting, the next to be served first
    };

    void Work();

    const size_t m_maxWaiting;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::map<int, Rank> m_ranks; // those with jobs waiting, the lowest first
    size_t m_count = 0;          // jobs waiting
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
