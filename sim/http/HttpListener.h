#pragma once

#include "SimRequest.h"
#include "SimResponse.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <boost/beast/core/flat_buffer.hpp>

class TimedSocket;

// One HTTP/1.1 listener: Boost.Beast reads and writes the messages, with
// the limits the simulator needs set here rather than left to a library: a
// long request line (one quote request carries a whole watchlist), a small
// body, a deep listen backlog (many terminals connect at once, each request
// on a connection of its own) and a thread for each open connection, since
// a route may wait on the database or on password hashing. The threads are
// kept a while between connections: starting one for every connection cost
// more than the requests it served.
class HttpListener {
public:
    // 20001 prefixed codes, comma-separated and percent-encoded, still fit.
    static constexpr size_t kMaxRequestLine = 256 * 1024;
    static constexpr size_t kMaxHeaders = 64 * 1024;
    static constexpr size_t kMaxBody = 64 * 1024;
    static constexpr int kBacklog = 1024;
    static constexpr size_t kMaxConnections = 1024;
    static constexpr int kIdleSeconds = 10;
    static constexpr std::chrono::seconds kWorkerIdle{30};

    // Called once per request on its connection's thread. `response` comes
    // with status 200, or with the status of the listener's refusal: 400
    // (not HTTP), 414 (request line too long), 431 (headers too large) or
    // 413 (body too large). A refused request is not to be routed; it holds
    // what could be read of it, and no body.
    using Handler = std::function<void(const SimRequest&, SimResponse&)>;

    explicit HttpListener(Handler handler);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Listens on host:port (0 lets the kernel choose); false with the reason.
    bool Bind(const std::string& host, int port, std::string& error);
    int Port() const { return m_port; }
    // Serves what Bind() listens on, until Stop().
    bool Start(std::string& error);
    // Stops accepting and lets the requests under way finish and be
    // answered (for at most the idle time); idle connections are closed.
    void Stop();

private:
    void Accept();
    // Serves connections from the queue until none has come for a while.
    void Work();
    void Serve(int fd);
    // Reads one request of `client` and answers it; false when the
    // connection is to close.
    bool AnswerOne(TimedSocket& socket, boost::beast::flat_buffer& buffer, const std::string& client);

    Handler m_handler;
    int m_socket = -1;
    int m_wake = -1; // an eventfd that ends Accept()
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_connections; // open, queued or being served
    std::deque<int> m_queue;     // accepted, waiting for a worker
    std::condition_variable m_work;
    size_t m_workers = 0; // alive
    size_t m_idle = 0;    // waiting for a connection
    bool m_stopping = false;
};
