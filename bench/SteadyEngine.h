#pragma once

#include "EngineRecording.h"
#include "support/LoopbackHttpServer.h"

#include <atomic>

// A quote engine on loopback that plays a recording back: /api/status
// always gets the recorded status, /api/quote the recorded quote replies in
// turn, starting again after the last. With one quote reply it is a market
// standing still: the same bytes on every request.
class SteadyEngine {
public:
    explicit SteadyEngine(EngineRecording recording);

    int Port() const { return m_server.Port(); }
    std::string Url(const std::string& path) const { return m_server.Url(path); }
    int StatusRequests() const { return m_statusRequests; }
    int QuoteRequests() const { return m_quoteRequests; }

private:
    EngineRecording m_recording;
    std::atomic<int> m_statusRequests{0};
    std::atomic<int> m_quoteRequests{0};
    LoopbackHttpServer m_server;
};
