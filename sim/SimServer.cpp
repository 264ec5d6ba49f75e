/*
 * Answers the quote engine and the counter on two HTTP ports and moves the simulated market on
 * once a second. I/O threads run the shared io_context, while the route workers carry requests to
 * Serve, which dispatches them on the route table of their port, fills in missing error bodies and
 * logs the result. Bind comes first, then Start, then Stop. The clock thread uses the same Market
 * and Counter as the requests; m_mutex guards only m_stopping.
 */
#include "SimServer.h"

#include "counter/Counter.h"
#include "http/CounterRoutes.h"
#include "http/EngineRoutes.h"
#include "http/RequestLog.h"
#include "market/JsonReply.h"
#include "market/Market.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string ErrorText(int status)
{
    switch (status) {
    case 400:
        return "请求格式错误";
    case 404:
        return "接口不存在";
    case 405:
        return "该接口不支持此请求方法";
    case 413:
        return "请求内容过大";
    case 414:
        return "请求地址过长";
    case 431:
        return "请求头过大";
    case 501:
        return "不支持的请求方法或传输编码";
    case 503:
        return "连接过多，请稍后再试";
    case 505:
        return "不支持的 HTTP 版本";
    default:
        return "服务内部错误";
    }
}

// Few threads move the bytes: a connection costs them work only when its
// bytes come, and the routes run on the route workers.
size_t IoThreads()
{
    // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 2
    // threads; 6 cores give 3 and 16 give 4.
    return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 4);
}

} // namespace

// The handlers capture only `this`, so the route tables can still be filled in the body, before
// Start lets requests in. Members are built in the order of their declaration, so m_io has to stay
// ahead of the guard and the listeners.
SimServer::SimServer(Market& market, Counter& counter, const SecurityListing& listing, const Settings& settings)
    : m_market(market),
      m_counter(counter),
      m_logStatus(settings.logStatus),
      m_io(static_cast<int>(IoThreads())),
      m_keepRunning(boost::asio::make_work_guard(m_io)),
      m_workers(settings.loginsAtOnce + kOtherRouteThreads),
      m_engine(
          m_io, m_workers,
          [this](const SimRequest& req, SimResponse& res) { Serve(m_engineRoutes, "engine", false, req, res); },
          settings.caps, settings.tls),
      m_counterListener(
          m_io, m_workers,
          [this](const SimRequest& req, SimResponse& res) { Serve(m_counterRoutes, "counter", true, req, res); },
          settings.caps, settings.tls)
{
    EngineRoutes::Install(m_engineRoutes, m_market, listing);
    CounterRoutes::Install(m_counterRoutes, m_counter);
}

SimServer::~SimServer()
{
    Stop();
}

void SimServer::Serve(const SimRouter& routes, const std::string& service, bool counter, const SimRequest& request,
                      SimResponse& response) const
{
    // Any other status on entry is the listener's own refusal: it skips the routes and only gets a
    // body and a log line.
    if (response.status == 200) {
        try {
            if (!routes.Dispatch(request, response)) {
                response.allow = routes.Allowed(request.path);
                response.status = response.allow.empty() ? 404 : 405;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmora-sim: %s error: %s\n", service.c_str(), e.what());
            // Replaces the whole response, so nothing the route filled in before it threw is sent;
            // the empty body gets its text below.
            response = SimResponse{500, {}, {}};
        } catch (...) {
            std::fprintf(stderr, "velmora-sim: %s error\n", service.c_str());
            response = SimResponse{500, {}, {}};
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
    const bool statusPoll = !counter && request.path == "/api/status" && response.status == 200;
    if (m_logStatus || !statusPoll)
        RequestLog::Write(service, request, response, !counter);
}

bool SimServer::Bind(const std::string& host, int enginePort, int counterPort, std::string& error)
{
    auto bind = [&](HttpListener& listener, int port, const char* what) {
        // On failure `error` holds the listener's reason, which is then wrapped in the fuller
        // message.
        if (listener.Bind(host, port, error))
            return true;
        error = std::string("cannot listen for the ") + what + " on " + host + ":" + std::to_string(port) + " (" +
                error + ")";
        return false;
    };
    return bind(m_engine, enginePort, "engine") && bind(m_counterListener, counterPort, "counter");
}

void SimServer::Start()
{
    for (size_t i = 0; i < IoThreads(); ++i)
        m_ioThreads.emplace_back([this] { m_io.run(); });
    m_engine.Start();
    m_counterListener.Start();
    m_clockThread = std::thread([this] { RunClock(); });
}

void SimServer::RunClock()
{
    std::unique_lock lock(m_mutex);
    // False after a second without a stop, which runs one tick; true once m_stopping is set, even
    // if that happened before the wait began.
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; })) {
        // Released during the tick, so that Stop can set its flag without waiting for the
        // matching.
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
    if (!m_ioThreads.empty()) {
        m_engine.Stop();
        m_counterListener.Stop();
    }
    m_keepRunning.reset();
    // Ends run() even with handlers still queued, so the listeners are stopped before it.
    m_io.stop();
    for (std::thread& t : m_ioThreads)
        t.join();
    m_ioThreads.clear();
    m_workers.Stop();
    // Without a Start there is no thread here, and joining it would throw.
    if (m_clockThread.joinable())
        m_clockThread.join();
}
