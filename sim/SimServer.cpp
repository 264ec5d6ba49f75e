#include "SimServer.h"

#include "Counter.h"
#include "CounterRoutes.h"
#include "EngineRoutes.h"
#include "JsonReply.h"
#include "Market.h"
#include "RequestLog.h"

#include <cstdio>

namespace {

std::string ErrorText(int status)
{
    switch (status) {
    case 400:
        return "请求格式错误";
    case 404:
        return "接口不存在";
    case 413:
        return "请求内容过大";
    default:
        return "服务内部错误";
    }
}

} // namespace

SimServer::SimServer(Market& market, Counter& counter) : m_market(market), m_counter(counter)
{
    EngineRoutes::Install(m_engine, m_market);
    CounterRoutes::Install(m_counterServer, m_counter);
    Configure(m_engine, "engine", false);
    Configure(m_counterServer, "counter", true);
}

SimServer::~SimServer()
{
    Stop();
}

void SimServer::Configure(httplib::Server& server, const std::string& service, bool counter)
{
    // SO_REUSEADDR alone: a restart may take the port back at once, but a
    // second simulator cannot share it (httplib's default, SO_REUSEPORT,
    // would let two processes split the requests between them).
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(kMaxBody);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    // Logged after routing but before the reply is written, so a client that
    // has its answer can already find the line.
    server.set_post_routing_handler([service, counter](const httplib::Request& req, httplib::Response& res) {
        RequestLog::Write(service, req, res, !counter);
    });
    server.set_error_handler([counter](const httplib::Request&, httplib::Response& res) {
        const std::string text = ErrorText(res.status);
        JsonReply::Object reply;
        if (counter) {
            reply = JsonReply::Refused(text);
        } else {
            reply["error"] = text;
        }
        res.set_content(JsonReply::Text(reply), "application/json; charset=utf-8");
    });
    server.set_exception_handler([service](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmora-sim: %s error: %s\n", service.c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "velmora-sim: %s error\n", service.c_str());
        }
        res.status = 500;
    });
}

bool SimServer::Bind(const std::string& host, int enginePort, int counterPort, std::string& error)
{
    auto bind = [&](httplib::Server& server, int port, int& bound, const char* what) {
        bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
        if (bound > 0)
            return true;
        error = std::string("cannot listen for the ") + what + " on " + host + ":" + std::to_string(port);
        return false;
    };
    return bind(m_engine, enginePort, m_enginePort, "engine") &&
           bind(m_counterServer, counterPort, m_counterPort, "counter");
}

void SimServer::Start()
{
    m_engineThread = std::thread([this] { m_engine.listen_after_bind(); });
    m_counterThread = std::thread([this] { m_counterServer.listen_after_bind(); });
    m_clockThread = std::thread([this] { RunClock(); });
    // stop() only reaches a server whose loop is running, so wait for both
    // before anyone may ask them to stop.
    for (int i = 0; i < 5000 && !(m_engine.is_running() && m_counterServer.is_running()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SimServer::RunClock()
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; })) {
        lock.unlock();
        try {
            m_market.Tick();
            m_counter.MatchResting();
        } catch (const std::exception& e) {
            // A busy or full database: the orders stay resting for the next tick.
            std::fprintf(stderr, "velmora-sim: matching failed: %s\n", e.what());
        }
        lock.lock();
    }
}

void SimServer::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_engine.stop();
    m_counterServer.stop();
    for (std::thread* t : {&m_engineThread, &m_counterThread, &m_clockThread}) {
        if (t->joinable())
            t->join();
    }
}
