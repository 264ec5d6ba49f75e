#include "session/SessionRecord.h"

#include "net/HttpClient.h"

// The request operations of the session record. Each reads the addresses
// at the moment of the call, so a change made through a setter applies to
// the very next request.

bool SessionRecord::CounterGet(const std::string& pathAndQuery, int timeoutMs, std::string& body,
                               std::string& error, bool* requestSent) const
{
    return HttpGet(ApiBase + pathAndQuery, timeoutMs, body, error, requestSent);
}

bool SessionRecord::CounterPost(const std::string& path, const std::string& formBody, int timeoutMs,
                                std::string& body, std::string& error, bool* requestSent) const
{
    return HttpPost(ApiBase + path, formBody, timeoutMs, body, error, requestSent);
}

std::string SessionRecord::EngineBaseUrl() const
{
    return "http://" + EngineHost + ":" + std::to_string(QuotePort);
}

NetResult SessionRecord::EngineGet(const std::string& pathAndQuery, int timeoutMs) const
{
    return HttpFetch(NetRequest{EngineBaseUrl() + pathAndQuery, false, std::string(), timeoutMs});
}
