#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

// A well-behaved HTTP (or HTTPS) server on 127.0.0.1, on a port the
// kernel chooses. Register handlers on Routes(), then Start(); the server
// stops when the object goes away.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    // HTTPS with the given PEM certificate and key.
    LoopbackHttpServer(const std::string& certPath, const std::string& keyPath);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& Routes() { return *m_server; }
    // Binds, starts serving on a thread of its own, and returns once
    // connections are accepted.
    void Start();

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or https) followed by `path`.
    std::string Url(const std::string& path = "") const;

private:
    std::unique_ptr<httplib::Server> m_server;
    bool m_tls = false;
    int m_port = 0;
    std::thread m_thread;
};
