#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class Counter;
class Market;

// The two listeners (quote engine and counter) and the one-second market
// clock, each on its own thread. Requests run on each server's thread pool.
class SimServer {
public:
    static constexpr size_t kMaxBody = 64 * 1024;

    SimServer(Market& market, Counter& counter);
    ~SimServer();

    // Binds both ports (0 lets the kernel choose); false with the reason.
    bool Bind(const std::string& host, int enginePort, int counterPort, std::string& error);
    int EnginePort() const { return m_enginePort; }
    int CounterPort() const { return m_counterPort; }

    void Start();
    // Stops accepting, lets running requests finish and joins the threads.
    void Stop();

private:
    void Configure(httplib::Server& server, const std::string& service, bool counter);
    void RunClock();

    Market& m_market;
    Counter& m_counter;
    httplib::Server m_engine;
    httplib::Server m_counterServer;
    int m_enginePort = 0;
    int m_counterPort = 0;
    std::thread m_engineThread, m_counterThread, m_clockThread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
