/*
 * Keeps handlers in a map by method and path and finds the one for a request by exact match, so
 * registering the same pair again replaces the earlier handler.
 */
#include "SimRouter.h"

void SimRouter::Get(const std::string& path, Handler handler)
{
    m_routes[{"GET", path}] = std::move(handler);
}

void SimRouter::Post(const std::string& path, Handler handler)
{
    m_routes[{"POST", path}] = std::move(handler);
}

bool SimRouter::Dispatch(const SimRequest& request, SimResponse& response) const
{
    // Changes just the lookup key: the handler still sees HEAD in request.method.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    const auto it = m_routes.find({method, request.path});
    if (it == m_routes.end())
        return false;
    it->second(request, response);
    return true;
}

std::string SimRouter::Allowed(const std::string& path) const
{
    std::string allowed;
    for (const char* method : {"GET", "POST"}) {
        if (m_routes.count({method, path}) == 0)
            continue;
        if (!allowed.empty())
            allowed += ", ";
        allowed += method == std::string("GET") ? "GET, HEAD" : method;
    }
    return allowed;
}
