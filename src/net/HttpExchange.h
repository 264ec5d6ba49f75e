#pragma once

#include "net/NetRequest.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>

struct CurlLibrary;

// Whether a redirect from `fromUrl` to the absolute `toUrl` is followed:
// only to http or https, and never from https down to plain http.
bool HttpRedirectAllowed(const std::string& fromUrl, const std::string& toUrl);

// One request from its start to its result, across every redirect hop.
// It takes the deadline when it is made and hands out one libcurl easy
// handle per hop, each on a connection of its own, with every option the
// client sets; whoever drives it runs the handle (curl_easy_perform, or a
// multi handle) and reports the outcome with HopDone. The blocking client
// and the network worker both drive it, so the two behave alike.
class HttpExchange {
public:
    explicit HttpExchange(NetRequest request);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // The handle of the first hop, or null when the request ends before
    // any hop (a bad URL, no handle, no libcurl): Result() is then final.
    // libcurl is opened here by the first request (CurlLibrary).
    CURL* Start();
    // The handle of the last hop has finished with `code`. Returns the
    // handle of the next hop, or null when Result() is final. The handle
    // of the finished hop is freed here, so a multi handle must let go of
    // it first.
    CURL* HopDone(CURLcode code);

    NetResult& Result() { return m_result; }

private:
    class Hop;
    CURL* OpenHop();
    CURL* Fail(std::string error);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point m_deadline;
    NetRequest m_request;
    const CurlLibrary* m_curl = nullptr;
    std::string m_target;
    int m_redirects = 0;
    std::unique_ptr<Hop> m_hop;
    NetResult m_result;
};
