#pragma once

#include "EngineRecording.h"
#include "support/LoopbackListener.h"

#include <atomic>
#include <ctime>
#include <string>

// A quote engine on 127.0.0.1, on a port the kernel chooses, that plays a
// recording back: /api/status always gets the recorded status, /api/quote
// the recorded quote replies in turn, starting again after the last. With
// one quote reply it is a market standing still: the same bytes on every
// request.
//
// It speaks just enough HTTP/1.1 for the terminal and the yardsticks: one
// GET per connection, answered with Content-Length and closed. It is not
// built on the test fixtures' HTTP library because that library turns
// away request lines over 8 KiB, and the quote request of a watchlist of
// 2000 codes is longer. It serves one connection at a time, keeps nothing
// of what it was asked, and holds no memory that grows.
class SteadyEngine {
public:
    explicit SteadyEngine(EngineRecording recording);
    SteadyEngine(const SteadyEngine&) = delete;
    SteadyEngine& operator=(const SteadyEngine&) = delete;

    int Port() const { return m_listener.Port(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const { return m_listener.Url(path); }
    int StatusRequests() const { return m_statusRequests; }
    int QuoteRequests() const { return m_quoteRequests; }
    // Seconds of CPU the engine's thread has used so far; 0 before it has
    // answered once. A measurement of the process's CPU takes it out.
    double CpuSeconds() const;

private:
    void Serve();
    void Answer(int client);
    // The body for the request target, or nullptr for an unknown path.
    const std::string* Reply(const std::string& target);

    EngineRecording m_recording;
    std::atomic<int> m_statusRequests{0};
    std::atomic<int> m_quoteRequests{0};
    // The CPU clock of the serving thread, set when it starts.
    std::atomic<clockid_t> m_cpuClock{0};
    std::atomic<bool> m_serving{false};
    // Last, so its thread has stopped before the recording goes.
    LoopbackListener m_listener{"SteadyEngine", 64};
};
