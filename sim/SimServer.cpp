#include "SimServer.h"

#include "counter/Counter.h"
#include "http/CounterRoutes.h"
#include "http/EngineRoutes.h"
#include "http/RequestLog.h"
#include "market/JsonReply.h"
#include "market/Market.h"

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
    case 414:
        return "请求地址过长";
    case 431:
        return "请求头过大";
    default:
        return "服务内部错误";
    }
}

} // namespace

SimServer::SimServer(Market& market, Counter& counter)
    : m_market(market),
      m_counter(counter),
      m_engine([this](const SimRequest& req, SimResponse& res) { Serve(m_engineRoutes, "engine", false, req, res); }),
      m_counterListener(
          [this](const SimRequest& req, SimResponse& res) { Serve(m_counterRoutes, "counter", true, req, res); })
{
    EngineRoutes::Install(m_engineRoutes, m_market);
    CounterRoutes::Install(m_counterRoutes, m_counter);
}

SimServer::~SimServer()
{
    Stop();
}

void SimServer::Serve(const SimRouter& routes, const std::string& service, bool counter, const SimRequest& request,
                      SimResponse& response)
{
    if (response.status == 200) {
        try {
            if (!routes.Dispatch(request, response))
                response.status = 404;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmora-sim: %s error: %s\n", service.c_str(), e.what());
            response = SimResponse{500, ""};
        } catch (...) {
            std::fprintf(stderr, "velmora-sim: %s error\n", service.c_str());
            response = SimResponse{500, ""};
        }
    }
    if (response.status >= 400 && response.body.empty()) {
        const std::string text = ErrorText(response.status);
        JsonReply::Object reply;
        if (counter) {
            reply = JsonReply::Refused(text);
        } else {
            reply["error"] = text;
        }
        response.body = JsonReply::Text(reply);
    }
    // Logged before the reply is written, so a client that has its answer
    // can already find the line.
    RequestLog::Write(service, request, response, !counter);
}

bool SimServer::Bind(const std::string& host, int enginePort, int counterPort, std::string& error)
{
    auto bind = [&](HttpListener& listener, int port, const char* what) {
        if (listener.Bind(host, port, error))
            return true;
        error = std::string("cannot listen for the ") + what + " on " + host + ":" + std::to_string(port) + " (" +
                error + ")";
        return false;
    };
    return bind(m_engine, enginePort, "engine") && bind(m_counterListener, counterPort, "counter");
}

bool SimServer::Start(std::string& error)
{
    if (!m_engine.Start(error) || !m_counterListener.Start(error))
        return false;
    m_clockThread = std::thread([this] { RunClock(); });
    return true;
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
    m_engine.Stop();
    m_counterListener.Stop();
    if (m_clockThread.joinable())
        m_clockThread.join();
}
