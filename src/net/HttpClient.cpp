#include "net/HttpClient.h"

#include "net/CurlLibrary.h"
#include "net/HttpExchange.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// The thread on which a blocking request must never run; none until told.
std::atomic<std::thread::id> g_noBlockingThread{};

void RefuseToBlockHere()
{
    const std::thread::id forbidden = g_noBlockingThread.load(std::memory_order_relaxed);
    if (forbidden != std::thread::id() && forbidden == std::this_thread::get_id()) {
        std::fputs("HttpRequest called on the user-interface thread; requests belong on the network worker\n",
                   stderr);
        std::abort();
    }
}

} // namespace

void HttpForbidBlockingOn(std::thread::id thread)
{
    // Relaxed order is enough because the id stands alone and publishes no other data.
    g_noBlockingThread.store(thread, std::memory_order_relaxed);
}

NetResult HttpFetch(NetRequest request)
{
    RefuseToBlockHere();
    HttpExchange exchange(std::move(request));
    // A handle comes only once libcurl is open.
    for (CURL* easy = exchange.Start(); easy; easy = exchange.HopDone(CurlLibrary::Get()->easy_perform(easy))) {
    }
    return std::move(exchange.Result());
}

bool HttpRequest(const std::string& url, bool isPost, const std::string& requestBody,
                 int timeoutMs, std::string& body, std::string& error, bool* requestSent)
{
    NetResult result = HttpFetch(NetRequest{url, isPost, requestBody, timeoutMs});
    body = std::move(result.body);
    error = std::move(result.error);
    if (requestSent)
        *requestSent = result.requestSent;
    return result.ok;
}

bool HttpGet(const std::string& url, int timeoutMs, std::string& body, std::string& error, bool* requestSent)
{
    return HttpRequest(url, false, std::string(), timeoutMs, body, error, requestSent);
}

bool HttpPost(const std::string& url, const std::string& formBody, int timeoutMs,
              std::string& body, std::string& error, bool* requestSent)
{
    return HttpRequest(url, true, formBody, timeoutMs, body, error, requestSent);
}
