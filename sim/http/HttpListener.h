#pragma once

#include "ConnectionOwner.h"

// Before Boost: 1.74's awaitable.hpp uses std::exchange without including it.
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RouteWorkers;

// One HTTP/1.1 listener on Boost.Beast's asynchronous model: every
// connection is an object served by the io_context's few threads, so a
// client that sends slowly holds a socket and a little memory, never a
// thread. Each request has one deadline for its headers and one for its
// body, both from its first byte, so sending a byte now and then buys
// nothing; between requests a connection may stay idle for a while (see
// HttpLimits). One client address may hold only so many connections, and
// the port only so many in all; past either the client is answered 503 at
// once.
class HttpListener : public ConnectionOwner {
public:
    struct Caps {
        size_t connections = 10000;
        size_t perAddress = 256;
    };

    // `tls`, when given, serves every connection over TLS with it.
    HttpListener(boost::asio::io_context& io, RouteWorkers& workers, Handler handler, Caps caps,
                 boost::asio::ssl::context* tls);
    ~HttpListener() override;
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
    // answered (for at most the idle time); idle connections are closed.
    void Stop();

    const Handler& RequestHandler() const override { return m_handler; }
    RouteWorkers& Workers() override { return m_workers; }
    bool Stopping() const override;
    void Forget(OpenConnection* connection, const boost::asio::ip::address& client, bool counted) override;

private:
    boost::asio::awaitable<void> Accept();
    // Counts the connection against its caps and serves it, or refuses it.
    void Admit(boost::asio::ip::tcp::socket socket);
    // The connections still alive, held; called under the lock.
    std::vector<std::shared_ptr<OpenConnection>> Live() const;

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
    std::map<OpenConnection*, std::weak_ptr<OpenConnection>> m_connections;
    std::map<boost::asio::ip::address, size_t> m_perAddress;
    size_t m_counted = 0;  // the connections within the caps
    size_t m_refusing = 0; // those past a cap, being answered 503
    bool m_accepting = false;
    bool m_stopping = false;
};
