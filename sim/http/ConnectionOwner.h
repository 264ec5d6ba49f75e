#pragma once

#include "SimRequest.h"
#include "SimResponse.h"

#include <boost/asio/ip/address.hpp>

#include <functional>

class OpenConnection;
class RouteWorkers;

// What a connection needs of the listener that accepted it.
class ConnectionOwner {
public:
    // Called once per request. `response` comes with status 200, or with
    // the status of the listener's refusal: 400 (not HTTP, or framed so that
    // its end cannot be known), 413, 414, 431, 501 (a method or transfer
    // coding unknown here), 503 (past a connection cap) or 505. A refused
    // request is not to be routed; it holds what could be read of it, and no
    // body. A request to route is called on a route worker, a refusal on the
    // connection's own thread.
    using Handler = std::function<void(const SimRequest&, SimResponse&)>;

    virtual ~ConnectionOwner() = default;
    virtual const Handler& RequestHandler() const = 0;
    virtual RouteWorkers& Workers() = 0;
    // Once true, no connection waits for another request.
    virtual bool Stopping() const = 0;
    // A connection going away; `counted`: it was within the caps.
    virtual void Forget(OpenConnection* connection, const boost::asio::ip::address& client, bool counted) = 0;
};
