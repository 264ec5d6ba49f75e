#pragma once

#include "ConnectionOwner.h"
#include "OpenConnection.h"

// Before Boost: 1.74's awaitable.hpp uses std::exchange without including it.
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <memory>
#include <string>

struct SimRequest;
struct SimResponse;

using PlainStream = boost::beast::tcp_stream;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

// One client connection of a listener (its ConnectionOwner), plain or over TLS: reads its
// requests one after another under their deadlines, has each answered and
// writes the answers. All of it runs on the connection's strand.
template <class Stream>
class HttpConnection : public OpenConnection, public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    // `refuse`: the client is past a connection cap, and is answered 503
    // without its request being read.
    HttpConnection(Stream stream, ConnectionOwner& listener, boost::asio::ip::address client, bool refuse);
    ~HttpConnection() override;
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Serves the connection until it ends; it keeps itself alive meanwhile.
    static void Run(std::shared_ptr<HttpConnection> self);

    // Both are called by a holder of the connection, from any thread.
    void CloseIfIdle() override;
    void Close() override;

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::buffer_body>;
    enum class Next { Request, Close, Linger };

    static boost::asio::awaitable<void> Serve(std::shared_ptr<HttpConnection> self);
    boost::asio::awaitable<Next> AnswerOne();
    // Reads until the buffer holds the whole head of a request (its line and
    // headers): its length, or 0 with `status` 414 or 431 for a head past
    // its limits, or 0 and `ec` when the connection failed.
    boost::asio::awaitable<size_t> ReadHead(int& status, boost::beast::error_code& ec);
    // Reads the body into `body`, or drops one over the limit (`tooLarge`).
    boost::asio::awaitable<boost::beast::error_code> ReadBody(Parser& parser, std::string& body, bool& tooLarge);
    // Has the request routed on a route worker, or its refusal filled in here.
    boost::asio::awaitable<void> Answer(const SimRequest& request, SimResponse& response);
    boost::asio::awaitable<bool> Write(SimResponse response, unsigned version, bool head, bool keepAlive);
    // Ends the connection after an answer: closes the sending side, then
    // reads and drops what the client may still be sending until it closes
    // too (for a second at most), since closing with unread input resets the
    // connection, and the reset can overtake the answer.
    boost::asio::awaitable<void> Linger();

    Stream m_stream;
    ConnectionOwner& m_listener;
    boost::asio::ip::address m_client;
    bool m_refuse;
    boost::beast::flat_buffer m_buffer;
    bool m_idle = false; // waiting for the first byte of a request
};

extern template class HttpConnection<PlainStream>;
extern template class HttpConnection<TlsStream>;
