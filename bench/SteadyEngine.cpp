#include "SteadyEngine.h"

SteadyEngine::SteadyEngine(EngineRecording recording) : m_recording(std::move(recording))
{
    m_server.Routes().Get("/api/status", [this](const httplib::Request&, httplib::Response& res) {
        ++m_statusRequests;
        res.set_content(m_recording.status, "application/json; charset=utf-8");
    });
    m_server.Routes().Get("/api/quote", [this](const httplib::Request&, httplib::Response& res) {
        const size_t turn = static_cast<size_t>(m_quoteRequests++) % m_recording.quotes.size();
        res.set_content(m_recording.quotes[turn], "application/json; charset=utf-8");
    });
    m_server.Start();
}
