#pragma once

#include "http/HttpListener.h"
#include "http/SimRouter.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class Counter;
class Market;

// The two listeners (quote engine and counter) and the one-second market
// clock on a thread of its own. Each request runs on its connection's thread.
class SimServer {
public:
    SimServer(Market& market, Counter& counter);
    ~SimServer();

    // Binds both ports (0 lets the kernel choose); false with the reason.
    bool Bind(const std::string& host, int enginePort, int counterPort, std::string& error);
    int EnginePort() const { return m_engine.Port(); }
    int CounterPort() const { return m_counterListener.Port(); }

    bool Start(std::string& error);
    // Stops accepting, lets running requests finish and joins the threads.
    void Stop();

private:
    // Routes one request, or answers the listener's refusal, and logs it.
    static void Serve(const SimRouter& routes, const std::string& service, bool counter, const SimRequest& request,
                      SimResponse& response);
    void RunClock();

    Market& m_market;
    Counter& m_counter;
    SimRouter m_engineRoutes;
    SimRouter m_counterRoutes;
    HttpListener m_engine;
    HttpListener m_counterListener;
    std::thread m_clockThread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
