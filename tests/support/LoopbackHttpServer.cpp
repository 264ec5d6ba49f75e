/*
 * Runs an httplib server, plain or TLS, on a thread of its own, with Start() returning once it
 * accepts requests.
 */
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <stdexcept>

LoopbackHttpServer::LoopbackHttpServer() : m_server(std::make_unique<httplib::Server>()) {}

LoopbackHttpServer::LoopbackHttpServer(const std::string& certPath, const std::string& keyPath)
    : m_server(std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str())), m_tls(true)
{
    if (!m_server->is_valid())
        throw std::runtime_error("LoopbackHttpServer: certificate or key not usable");
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Stopping makes the listening call return, so the join can end; without a successful Start()
    // there is no thread to join.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void LoopbackHttpServer::Start()
{
    // Binding happens before the thread starts, so the port is known and a failure can be thrown
    // to the caller.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("LoopbackHttpServer: bind failed");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}
