#pragma once

#include "http/HttpListener.h"
#include "http/RouteWorkers.h"
#include "http/SimRouter.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Counter;
class Market;
class SecurityListing;

// The two listeners (quote engine and counter) on one io_context run by a
// few threads, the route workers both share, and the one-second market
// clock on a thread of its own.
class SimServer {
public:
    struct Settings {
        HttpListener::Caps caps;
        // Both listeners serve TLS with it when given.
        boost::asio::ssl::context* tls = nullptr;
        // Whether the engine's status polls, once a second from every
        // terminal, go to the request log too.
        bool logStatus = false;
        // How many logins may wait on the password checks at once (the hash
        // pool's threads and queue): that many route threads, and a few for
        // the other routes meanwhile, are kept started.
        size_t loginsAtOnce = 0;
    };
    static constexpr size_t kOtherRouteThreads = 16;

    SimServer(Market& market, Counter& counter, const SecurityListing& listing, const Settings& settings);
    ~SimServer();

    // Binds both ports (0 lets the kernel choose); false with the reason.
    bool Bind(const std::string& host, int enginePort, int counterPort, std::string& error);
    int EnginePort() const { return m_engine.Port(); }
    int CounterPort() const { return m_counterListener.Port(); }
    // Whether both bound addresses are reachable from this machine alone.
    bool Loopback() const { return m_engine.Loopback() && m_counterListener.Loopback(); }

    void Start();
    // Stops accepting, lets running requests finish and joins the threads.
    void Stop();

private:
    // Routes one request, or answers the listener's refusal, and logs it.
    void Serve(const SimRouter& routes, const std::string& service, bool counter, const SimRequest& request,
               SimResponse& response) const;
    void RunClock();

    Market& m_market;
    Counter& m_counter;
    bool m_logStatus;
    SimRouter m_engineRoutes;
    SimRouter m_counterRoutes;
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_keepRunning;
    std::vector<std::thread> m_ioThreads;
    RouteWorkers m_workers;
    HttpListener m_engine;
    HttpListener m_counterListener;
    std::thread m_clockThread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
