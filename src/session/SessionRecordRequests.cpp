#include "session/SessionRecord.h"

// The requests of the session record. Each reads the addresses at the
// moment of the call, so a change made through a setter applies to the very
// next request.

std::string SessionRecord::EngineBaseUrl() const
{
    return "http://" + EngineHost + ":" + std::to_string(QuotePort);
}

NetRequest SessionRecord::CounterGetRequest(const std::string& pathAndQuery, int timeoutMs) const
{
    return NetRequest{ApiBase + pathAndQuery, false, std::string(), timeoutMs};
}

NetRequest SessionRecord::CounterPostRequest(const std::string& path, const std::string& formBody,
                                             int timeoutMs) const
{
    return NetRequest{ApiBase + path, true, formBody, timeoutMs};
}

NetRequest SessionRecord::EngineRequest(const std::string& pathAndQuery, int timeoutMs) const
{
    return NetRequest{EngineBaseUrl() + pathAndQuery, false, std::string(), timeoutMs};
}
