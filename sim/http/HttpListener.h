#pragma once

#include "SimRequest.h"
#include "SimResponse.h"

// Before Boost: 1.74's awaitable.hpp uses std::exchange without including it.
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

class RouteWorkers;

// One HTTP/1.1 listener on Boost.Beast's asynchronous model: every
// connection is an object served by the io_context's few threads, so a
// client that sends slowly holds a socket and a little memory, never a
// thread. Each request has one deadline for its headers and one for its
// body, both from its first byte, so sending a byte now and then buys
// nothing; between requests a connection may stay idle for a while. One
// client address may hold only so many connections, and the port only so
// many in all; past either the client is answered 503 at once.
//
// The limits are set here rather than left to a library: a long request
// line (one quote request carries a whole watchlist), a small body and a
// deep listen backlog (many terminals connect at once, each request on a
// connection of its own).
class HttpListener {
public:
    // 20001 prefixed codes, comma-separated and percent-encoded, still fit.
    static constexpr size_t kMaxRequestLine = 256 * 1024;
    static constexpr size_t kMaxHeaders = 64 * 1024;
    static constexpr size_t kMaxBody = 64 * 1024;
    // A body over kMaxBody is still read to its end and dropped, so that the
    // client, still sending, gets its answer; one longer than this is not.
    static constexpr uint64_t kMaxDrain = 16 * 1024 * 1024;
    static constexpr int kBacklog = 1024;
    static constexpr std::chrono::seconds kIdle{10};
    static constexpr std::chrono::seconds kHeaderDeadline{10};
    static constexpr std::chrono::seconds kBodyDeadline{30};

    struct Caps {
        size_t connections = 10000;
        size_t perAddress = 256;
    };

    // Called once per request. `response` comes with status 200, or with the
    // status of the listener's refusal: 400 (not HTTP, or framed so that
    // its end cannot be known), 413, 414, 431, 501 (a method or transfer
    // coding unknown here), 503 (past a connection cap) or 505. A refused
    // request is not to be routed; it holds what could be read of it, and no
    // body. A request to route is called on a route worker, a refusal on the
    // connection's own thread.
    using Handler = std::function<void(const SimRequest&, SimResponse&)>;

    // What the listener needs of a connection it tracks.
    class Connection {
    public:
        virtual ~Connection() = default;
        // Ends the connection if it waits for a request.
        virtual void CloseIfIdle() = 0;
        // Ends it whatever it is doing.
        virtual void Close() = 0;
    };

    // `tls`, when given, serves every connection over TLS with it.
    HttpListener(boost::asio::io_context& io, RouteWorkers& workers, Handler handler, Caps caps,
                 boost::asio::ssl::context* tls);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Listens on host:port (0 lets the kernel choose); false with the reason.
    bool Bind(const std::string& host, int port, std::string& error);
    int Port() const { return m_port; }
    // Whether the bound address is reachable from this machine alone.
    bool Loopback() const { return m_loopback; }
    // Accepts on the io_context's threads until Stop().
    void Start();
    // Stops accepting and lets the requests under way finish and be
    // answered (for at most the body deadline); idle connections are closed.
    void Stop();

    // For the connections.
    const Handler& RequestHandler() const { return m_handler; }
    RouteWorkers& Workers() { return m_workers; }
    bool Stopping() const;
    void Forget(Connection* connection, const boost::asio::ip::address& client, bool counted);

private:
    boost::asio::awaitable<void> Accept();
    // Counts the connection against its caps and serves it, or refuses it.
    void Admit(boost::asio::ip::tcp::socket socket);
    // The connections still alive, held; called under the lock.
    std::vector<std::shared_ptr<Connection>> Live() const;

    boost::asio::io_context& m_io;
    RouteWorkers& m_workers;
    Handler m_handler;
    Caps m_caps;
    boost::asio::ssl::context* m_tls;
    boost::asio::ip::tcp::acceptor m_acceptor;
    int m_port = 0;
    bool m_loopback = true;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // All, counted or being refused; weak, so that a connection is never
    // ended (and forgotten) under the lock.
    std::map<Connection*, std::weak_ptr<Connection>> m_connections;
    std::map<boost::asio::ip::address, size_t> m_perAddress;
    size_t m_counted = 0;  // the connections within the caps
    size_t m_refusing = 0; // those past a cap, being answered 503
    bool m_accepting = false;
    bool m_stopping = false;
};
