#pragma once

#include "support/LoopbackHttpServer.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// An HTTP server on loopback whose replies to one route wait until the test
// lets them go, so that a request is surely in flight while the test acts;
// Arrived() tells how many requests of that route reached it. Once let go
// (or after 20 s, so that a forgotten release cannot hang a test) every
// request of the route gets `reply` at once. The POST routes of `answered`
// (path, reply) are answered at once; other routes are not served.
class HeldServer {
public:
    enum class Method { Get, Post };
    using Answered = std::vector<std::pair<std::string, std::string>>;

    HeldServer(Method method, const std::string& path, std::string reply, const Answered& answered = {});
    // Lets held requests go before the server stops.
    ~HeldServer();
    HeldServer(const HeldServer&) = delete;
    HeldServer& operator=(const HeldServer&) = delete;

    void Release();
    int Arrived();
    int Port() const { return m_server.Port(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "") const { return m_server.Url(path); }

private:
    const std::string m_reply;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
    bool m_released = false;
    // Last, so that its thread has stopped before the members it uses go.
    LoopbackHttpServer m_server;
};
