#pragma once

#include "SimRequest.h"
#include "SimResponse.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

// The routes of one service, by method and exact path. A HEAD request is
// served by the GET route of its path (the listener sends no body).
class SimRouter {
public:
    using Handler = std::function<void(const SimRequest&, SimResponse&)>;

    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);

    // False, with the response untouched, when no route takes the request.
    bool Dispatch(const SimRequest& request, SimResponse& response) const;
    // The methods `path` takes, as an Allow header lists them ("GET, HEAD");
    // empty for a path no route takes.
    std::string Allowed(const std::string& path) const;

private:
    std::map<std::pair<std::string, std::string>, Handler> m_routes;
};
