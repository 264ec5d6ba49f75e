#pragma once

#include "SimRequest.h"
#include "SimResponse.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

struct MHD_Daemon;

// One HTTP/1.1 listener on libmicrohttpd, with the limits the simulator
// needs set here rather than left to the library: a long request line (one
// quote request carries a whole watchlist), a small body, a deep listen
// backlog (many terminals connect at once, each request on a connection of
// its own) and a thread for each connection, since a route may wait on the
// database or on password hashing.
class HttpListener {
public:
    // 20001 prefixed codes, comma-separated and percent-encoded, still fit.
    static constexpr size_t kMaxRequestLine = 256 * 1024;
    static constexpr size_t kMaxBody = 64 * 1024;
    static constexpr int kBacklog = 1024;
    static constexpr unsigned kIdleSeconds = 10;

    // Called once per request on its connection's thread. `response` comes
    // with status 200, or with 414 (request line too long) or 413 (body too
    // large) when the listener has refused the request: then it is not to
    // be routed, and its body is empty.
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
    // Stops accepting, lets the requests under way finish and be answered
    // (for at most the idle time), then closes every connection.
    void Stop();

private:
    friend struct HttpListenerCallbacks;

    Handler m_handler;
    int m_socket = -1;
    int m_port = 0;
    MHD_Daemon* m_daemon = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_allAnswered;
    int m_underWay = 0; // requests read but not yet answered

};
