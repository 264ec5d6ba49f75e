#pragma once

#include "net/NetRequest.h"

#include <string>
#include <thread>

// The terminal's blocking HTTP operation; NetWorker runs the same request
// off the caller's thread. Each call opens, uses and
// closes its own connection: nothing (connection, cookie, cache) is kept
// from one call to the next.
//
// Result: true only when a response arrived whole and its status lies in
// 200..299. Both outputs are emptied first. `body` holds the response body
// as received (also for a non-2xx status); `error` is empty on success and
// otherwise one of:
//   "empty url", "bad url", "winhttp open failed", "connect failed",
//   "open request failed", "send/recv failed", "reply too large",
//   "certificate check failed: <reason>", "http <status>".
// "send/recv failed" covers every failure to reach the server, to finish
// the TLS handshake, to get the response within the time-out, or to get
// the whole body; its `body` is then empty. "winhttp open failed": no request
// could be made: libcurl could not be opened (it is loaded by the first
// request) or gave no handle. "reply too large": the body
// grew past the request's limit (NetRequest.h), and the request was ended
// there; its `body` is empty too. HttpRequest, HttpGet and HttpPost take
// the small limit. "certificate check failed: " followed by libcurl's
// reason: the https peer's certificate was refused (not trusted, expired,
// for another name) or the trust store could not be read; nothing was sent.
//
// Certificates are checked against libcurl's built-in trust store, or the
// one the environment names: CURL_CA_BUNDLE (a file) alone when it is set,
// else SSL_CERT_FILE (a file) and SSL_CERT_DIR (a hashed directory), as
// curl's command-line tool reads them.
//
// `timeoutMs` bounds the whole call, counted from its start: name
// resolution, connecting, the TLS handshake, sending, every byte of the
// answer and every redirect hop share the one deadline, so a peer that
// trickles its answer cannot hold the caller longer. Past it the call fails
// with "send/recv failed".
//
// `requestSent`, when given, tells whether the whole request went out on a
// connection (on any hop): the server may then have acted on it even though
// the call failed. It stays false when nothing can have reached a server
// whole: a bad URL, a name that did not resolve, a refused connection, a
// failed TLS handshake, a request cut off before its last byte.
bool HttpRequest(const std::string& url, bool isPost, const std::string& requestBody,
                 int timeoutMs, std::string& body, std::string& error, bool* requestSent = nullptr);

// HttpRequest with its values and results in one piece; the result's
// status also tells which HTTP status ended a failed call.
NetResult HttpFetch(NetRequest request);

// HttpRequest as a GET without a body.
bool HttpGet(const std::string& url, int timeoutMs, std::string& body, std::string& error,
             bool* requestSent = nullptr);

// HttpRequest as a POST of a form body
// ("Content-Type: application/x-www-form-urlencoded; charset=utf-8").
bool HttpPost(const std::string& url, const std::string& formBody, int timeoutMs,
              std::string& body, std::string& error, bool* requestSent = nullptr);

// Names the thread that must never wait on the network (the user-interface
// thread); from then on a blocking HttpRequest on it aborts the program
// with a message instead of freezing the windows. Requests from that thread
// go through the network worker (NetWorker.h). A default id lifts the ban.
void HttpForbidBlockingOn(std::thread::id thread);
