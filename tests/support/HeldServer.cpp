/*
 * Registers all routes before starting the server, then parks each request of the held route on a
 * condition variable until the flag is set or time runs out.
 */
#include "support/HeldServer.h"

#include <chrono>
#include <utility>

HeldServer::HeldServer(Method method, const std::string& path, std::string reply, const Answered& answered)
    : m_reply(std::move(reply))
{
    for (const auto& [route, body] : answered) {
        // The body is captured by copy, because `answered` may be a temporary that is gone when
        // requests arrive.
        m_server.Routes().Post(route, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
    }
    auto hold = [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        // Waiting gives up the mutex, so Arrived(), Release() and further requests can get in
        // meanwhile.
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
        res.set_content(m_reply, "application/json");
    };
    if (method == Method::Get)
        m_server.Routes().Get(path, hold);
    else
        m_server.Routes().Post(path, hold);
    m_server.Start();
}

HeldServer::~HeldServer()
{
    Release();
}

void HeldServer::Release()
{
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

int HeldServer::Arrived()
{
    std::lock_guard lock(m_mutex);
    return m_arrived;
}
