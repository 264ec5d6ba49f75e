#pragma once

#include <functional>
#include <string>
#include <thread>

// A TCP socket listening on 127.0.0.1, on a port the kernel chooses, and
// the thread of a server that speaks raw bytes on it (the raw peers of the
// tests, the recorded engine of the benchmarks). Start() runs `serve` on
// that thread; when the object goes away StopFd() becomes readable, and
// `serve`, which watches it, returns before the socket is closed.
class LoopbackListener {
public:
    // Throws std::runtime_error naming `owner` when it cannot listen.
    LoopbackListener(const char* owner, int backlog);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    void Start(std::function<void()> serve);

    int Fd() const { return m_fd; }
    int StopFd() const { return m_stop[0]; }
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;

private:
    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    int m_port = 0;
    std::thread m_thread;
};
