/*
 * Drives one connection as a coroutine: Run() spawns Serve(), which does the TLS handshake if
 * there is one, then repeats AnswerOne() for as long as it returns Next::Request. AnswerOne()
 * takes a request through ReadHead(), the checks on its raw bytes, Beast's parser, ReadBody(),
 * Answer() and Write(). m_buffer outlives a single request, so bytes read past the end of one
 * begin the next. CloseIfIdle() and Close() only post to the connection's executor, which is why
 * m_idle and the stream need no lock.
 */
#include "HttpConnection.h"

#include "HttpLimits.h"
#include "RequestChecks.h"
#include "RouteWorkers.h"
#include "SimRequest.h"
#include "SimResponse.h"

#include <boost/asio/async_result.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

constexpr size_t kReadSize = 64 * 1024;
// The body string grows by this much before each read, so it never exceeds kMaxBody plus one step.
constexpr size_t kBodyStep = 8 * 1024;
constexpr std::chrono::seconds kLinger{1};

// Makes a failed await set `ec` instead of throwing; `ec` must outlive the await.
auto Redirect(beast::error_code& ec)
{
    return asio::redirect_error(asio::use_awaitable, ec);
}

// Tells malformed input from a broken connection. Beast's own errors share one category, reached
// here through bad_method; end_of_stream and partial_message belong to it too, but mean that the
// client stopped sending.
bool IsParseError(const beast::error_code& ec)
{
    return ec.category() == http::make_error_code(http::error::bad_method).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

std::string_view View(const beast::flat_buffer& buffer)
{
    return {static_cast<const char*>(buffer.data().data()), buffer.size()};
}

// The method of a request refused before its head could be parsed.
std::string MethodOf(std::string_view head)
{
    // Cut to 16 bytes first, since a refused head may be long and hold no space at all; without a
    // space those 16 bytes are the result.
    head = head.substr(0, std::min<size_t>(head.size(), 16));
    return std::string(head.substr(0, head.find(' ')));
}

// Every value of a field, joined with commas as a list field reads.
std::string Joined(const http::fields& fields, http::field field)
{
    std::string out;
    // Two fields "gzip" and "chunked" give "gzip,chunked", in the order they were sent.
    for (auto [it, end] = fields.equal_range(field); it != end; ++it) {
        if (!out.empty())
            out += ',';
        out += std::string(it->value());
    }
    return out;
}

// Runs `work` on a route worker and resumes the awaiting coroutine on its
// own executor when it is done.
asio::awaitable<void> OnWorker(RouteWorkers& workers, const std::function<void()>& work)
{
    auto initiate = [&workers, &work](auto handler) {
        // The handler can only be moved, so it is held by a shared_ptr that a copyable job can
        // capture. `work` may stay a reference because the awaiting coroutine is suspended, its
        // frame intact, until the handler is posted.
        auto held = std::make_shared<decltype(handler)>(std::move(handler));
        workers.Post([held, &work] {
            work();
            // Taken before the handler is moved away. Once it is posted the coroutine may already
            // be running again, so `work` must not be touched after that.
            auto executor = asio::get_associated_executor(*held);
            asio::post(executor, std::move(*held));
        });
    };
    co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(initiate, asio::use_awaitable);
}

} // namespace

template <class Stream>
HttpConnection<Stream>::HttpConnection(Stream stream, ConnectionOwner& listener, asio::ip::address client, bool refuse)
    : m_stream(std::move(stream)), m_listener(listener), m_client(std::move(client)), m_refuse(refuse)
{
}

template <class Stream>
HttpConnection<Stream>::~HttpConnection()
{
    // Passes back the reverse of `refuse`, so that the listener lowers the same counter that it
    // raised when it admitted the connection.
    m_listener.Forget(this, m_client, !m_refuse);
}

template <class Stream>
void HttpConnection<Stream>::Run(std::shared_ptr<HttpConnection> self)
{
    // Read before the call below, since Serve(std::move(self)) may empty `self` before the other
    // arguments are evaluated.
    auto executor = self->m_stream.get_executor();
    asio::co_spawn(executor, Serve(std::move(self)), [](std::exception_ptr failure) {
        if (!failure)
            return;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmora-sim: connection dropped: %s\n", e.what());
        }
    });
}

template <class Stream>
void HttpConnection<Stream>::CloseIfIdle()
{
    // m_idle is looked at on the executor where AnswerOne() sets it. Cancelling fails the pending
    // read, and AnswerOne() then returns Next::Close. The captured pointer keeps the connection
    // alive until this has run.
    asio::post(m_stream.get_executor(), [self = this->shared_from_this()] {
        if (self->m_idle)
            beast::get_lowest_layer(self->m_stream).cancel();
    });
}

template <class Stream>
void HttpConnection<Stream>::Close()
{
    // Closing fails a pending read or write, and the coroutine ends by itself. A handler already
    // running on a route worker is not interrupted; the Write() after it fails.
    asio::post(m_stream.get_executor(),
               [self = this->shared_from_this()] { beast::get_lowest_layer(self->m_stream).close(); });
}

// `self` is taken by value, so it lives in the coroutine's frame and the connection cannot be
// destroyed before this returns.
template <class Stream>
asio::awaitable<void> HttpConnection<Stream>::Serve(std::shared_ptr<HttpConnection> self)
{
    auto& tcp = beast::get_lowest_layer(self->m_stream);
    beast::error_code ec;
    if constexpr (std::is_same_v<Stream, TlsStream>) {
        // The handshake gets a deadline of its own, as no request has started yet.
        tcp.expires_after(HttpLimits::kHeaderDeadline);
        co_await self->m_stream.async_handshake(asio::ssl::stream_base::server, Redirect(ec));
        if (ec)
            co_return;
    }
    Next next = Next::Linger;
    // Past a cap the handler gets a request with only the client and time filled in, and a status
    // already set to 503. It runs right here, so a refusal takes no route worker.
    if (self->m_refuse) {
        SimRequest request;
        request.client = self->m_client.to_string();
        request.received = SimRequest::Clock::now();
        SimResponse response;
        response.status = 503;
        self->m_listener.RequestHandler()(request, response);
        if (!co_await self->Write(std::move(response), 11, false, false))
            next = Next::Close;
    } else {
        do {
            next = co_await self->AnswerOne();
        } while (next == Next::Request);
    }
    if (next == Next::Linger)
        co_await self->Linger();
}

template <class Stream>
asio::awaitable<size_t> HttpConnection<Stream>::ReadHead(int& status, beast::error_code& ec)
{
    constexpr size_t kMaxHead = HttpLimits::kMaxRequestLine + HttpLimits::kMaxHeaders;
    size_t searched = 0;
    size_t lineEnd = std::string_view::npos;
    for (;;) {
        // Taken afresh on each pass, since prepare() may move the buffer's memory.
        const std::string_view data = View(m_buffer);
        // The window is two bytes longer than the limit, so a line of exactly 262144 bytes is
        // still found with its "\r\n" behind it. Once that many bytes are there without one, the
        // line is too long.
        if (lineEnd == std::string_view::npos)
            lineEnd = data.substr(0, HttpLimits::kMaxRequestLine + 2).find("\r\n");
        if (lineEnd == std::string_view::npos ? data.size() >= HttpLimits::kMaxRequestLine + 2
                                              : lineEnd > HttpLimits::kMaxRequestLine) {
            status = 414;
            co_return 0;
        }
        const size_t end = data.find("\r\n\r\n", searched);
        if (end != std::string_view::npos) {
            // The limit covers the blank line too: a head of 327680 bytes in all passes, one byte
            // more is 431.
            if (end + 4 > kMaxHead) {
                status = 431;
                co_return 0;
            }
            co_return end + 4;
        }
        if (data.size() >= kMaxHead + 4) {
            status = 431;
            co_return 0;
        }
        // Backs up three bytes, as the end mark may be split between reads: with 100 bytes ending
        // in "\r\n\r", the search resumes at 97 and succeeds when the "\n" arrives.
        searched = data.size() > 3 ? data.size() - 3 : 0;
        const size_t got = co_await m_stream.async_read_some(m_buffer.prepare(kReadSize), Redirect(ec));
        if (ec)
            co_return 0;
        m_buffer.commit(got);
    }
}

template <class Stream>
asio::awaitable<beast::error_code> HttpConnection<Stream>::ReadBody(Parser& parser, std::string& body, bool& tooLarge)
{
    // The body is read straight into the request; one too large is read
    // over and over into the same first bytes, and dropped.
    size_t kept = 0;
    // A request without a body is done at once, and nothing is read.
    while (!parser.is_done()) {
        body.resize(kept + kBodyStep);
        // Set again on every pass, because resize() may move the string and Beast advances both
        // fields as it fills them.
        parser.get().body().data = body.data() + kept;
        parser.get().body().size = kBodyStep;
        beast::error_code ec;
        co_await http::async_read(m_stream, m_buffer, parser, Redirect(ec));
        // need_buffer only says that this step is full, so the loop goes on with another.
        if (ec && ec != http::error::need_buffer) {
            body.clear();
            co_return ec;
        }
        // `size` now holds the unfilled part: 5192 left of 8192 means 3000 bytes came in.
        kept += kBodyStep - parser.get().body().size;
        // Once set, tooLarge keeps `kept` at 0, so the body comes out empty.
        if (tooLarge || kept > HttpLimits::kMaxBody) {
            tooLarge = true;
            kept = 0;
        }
    }
    body.resize(kept);
    co_return beast::error_code{};
}

template <class Stream>
asio::awaitable<typename HttpConnection<Stream>::Next> HttpConnection<Stream>::AnswerOne()
{
    auto& tcp = beast::get_lowest_layer(m_stream);
    beast::error_code ec;
    // Bytes left over from the last read belong to a request the client has already sent, so there
    // is nothing to wait for.
    if (m_buffer.size() == 0) {
        // Checked here too, since the stop's CloseIfIdle() may come before
        // the connection has first waited.
        if (m_listener.Stopping())
            co_return Next::Close;
        m_idle = true;
        tcp.expires_after(HttpLimits::kIdle);
        const size_t got = co_await m_stream.async_read_some(m_buffer.prepare(kReadSize), Redirect(ec));
        m_idle = false;
        if (ec)
            co_return Next::Close;
        m_buffer.commit(got);
    }
    SimRequest request;
    request.client = m_client.to_string();
    request.received = SimRequest::Clock::now();
    SimResponse response;
    // A fixed point in time, set once, so that further reads do not extend it.
    tcp.expires_at(request.received + HttpLimits::kHeaderDeadline);

    int refused = 0;
    const size_t headSize = co_await ReadHead(refused, ec);
    if (ec)
        co_return Next::Close;
    Parser parser;
    // Both limits replace Beast's smaller defaults. The body limit is kMaxDrain rather than
    // kMaxBody, so that ReadBody() can read and drop what lies between them.
    parser.header_limit(static_cast<std::uint32_t>(HttpLimits::kMaxRequestLine + HttpLimits::kMaxHeaders + 4));
    parser.body_limit(HttpLimits::kMaxDrain);
    if (!refused) {
        const std::string_view head = View(m_buffer).substr(0, headSize);
        const RequestChecks::Version version = RequestChecks::CheckVersion(head.substr(0, head.find("\r\n")));
        refused = version.status;
        // Changes the minor version in the buffer itself before Beast sees it, so "HTTP/1.7" is
        // parsed as HTTP/1.1.
        if (version.minorAt != std::string_view::npos)
            static_cast<char*>(m_buffer.data().data())[version.minorAt] = '1';
    }
    if (!refused) {
        try {
            // Only the head is handed over; any body bytes behind it stay in m_buffer for
            // ReadBody().
            parser.put(asio::buffer(m_buffer.data().data(), headSize), ec);
            if (ec || !parser.is_header_done())
                refused = 400;
        } catch (const std::length_error&) {
            refused = 431; // one header field longer than Beast can hold (64 KiB)
        }
    }
    // Where this request ends is unknown, so the connection cannot carry another one and is closed
    // after the answer.
    if (refused) {
        request.method = parser.is_header_done() ? std::string(parser.get().method_string()) : MethodOf(View(m_buffer));
        response.status = refused;
        co_await Answer(request, response);
        co_return co_await Write(std::move(response), 11, false, false) ? Next::Linger : Next::Close;
    }
    // The parser keeps its own copies of the fields, so the head can be released.
    m_buffer.consume(headSize);

    const auto& message = parser.get();
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.path = request.target.substr(0, request.target.find('?'));
    request.acceptEncoding = std::string(message[http::field::accept_encoding]);
    const size_t hosts = message.count(http::field::host);
    const bool awaitsContinue = beast::iequals(message[http::field::expect], "100-continue");
    bool whole = false; // the request was read to its end
    // HTTP/1.1 needs exactly one Host; HTTP/1.0 may leave it out but not repeat it. The refusals
    // in this chain leave `whole` false, so the unread body is never taken for a next request.
    if (hosts > 1 || (message.version() >= 11 && hosts == 0)) {
        response.status = 400;
    } else if (message.count(http::field::transfer_encoding) > 0 &&
               RequestChecks::CheckTransferCodings(Joined(message, http::field::transfer_encoding)) != 0) {
        response.status = RequestChecks::CheckTransferCodings(Joined(message, http::field::transfer_encoding));
    } else if (request.method.size() + request.target.size() + 10 > HttpLimits::kMaxRequestLine) {
        response.status = 414;
    } else if (awaitsContinue && parser.content_length().value_or(0) > HttpLimits::kMaxBody) {
        response.status = 413; // told before it sends the body
    } else {
        // Counted from the first byte as well: a head that took 8 seconds leaves 22 for the body.
        tcp.expires_at(request.received + HttpLimits::kBodyDeadline);
        // Such a client may hold its body back until it gets this interim answer, so it must go
        // out before ReadBody().
        if (awaitsContinue) {
            http::response<http::empty_body> proceed{http::status::continue_, message.version()};
            co_await http::async_write(m_stream, proceed, Redirect(ec));
        }
        bool tooLarge = false;
        if (!ec)
            ec = co_await ReadBody(parser, request.body, tooLarge);
        // The connection failed or timed out, so no answer is attempted.
        if (ec && !IsParseError(ec))
            co_return Next::Close;
        // A body of 100 KB counts as whole: it was read to its end and dropped, so the 413 need
        // not close the connection. Past kMaxDrain the rest is still on its way, and it must. An
        // unknown method is likewise refused only after its body is read.
        whole = !ec;
        if (ec == http::error::body_limit || tooLarge)
            response.status = 413;
        else if (ec)
            response.status = 400;
        else if (!RequestChecks::KnownMethod(request.method))
            response.status = 501;
    }
    co_await Answer(request, response);
    // Stopping() is asked after the handler has run, so a stop that began meanwhile still closes
    // the connection.
    const bool keepAlive = whole && parser.keep_alive() && !m_listener.Stopping();
    const unsigned version = std::min(message.version(), 11u);
    if (!co_await Write(std::move(response), version, request.method == "HEAD", keepAlive))
        co_return Next::Close;
    co_return keepAlive ? Next::Request : Next::Linger;
}

template <class Stream>
asio::awaitable<void> HttpConnection<Stream>::Answer(const SimRequest& request, SimResponse& response)
{
    const ConnectionOwner::Handler& handler = m_listener.RequestHandler();
    // Any other status set by now is a refusal; it is filled in without waiting for a worker.
    if (response.status != 200) {
        handler(request, response);
        co_return;
    }
    co_await OnWorker(m_listener.Workers(), [&] { handler(request, response); });
}

template <class Stream>
asio::awaitable<bool> HttpConnection<Stream>::Write(SimResponse response, unsigned version, bool head, bool keepAlive)
{
    http::response<http::string_body> reply{static_cast<http::status>(response.status), version};
    reply.set(http::field::content_type, SimResponse::kContentType);
    if (!response.allow.empty())
        reply.set(http::field::allow, response.allow);
    if (!response.contentEncoding.empty())
        reply.set(http::field::content_encoding, response.contentEncoding);
    reply.keep_alive(keepAlive);
    reply.body() = std::move(response.body);
    // Derives Content-Length from the body, so it has to come after the body is set.
    reply.prepare_payload();
    beast::get_lowest_layer(m_stream).expires_after(HttpLimits::kIdle);
    beast::error_code ec;
    // HEAD gets the same headers, Content-Length included, but no body.
    if (head) {
        http::response_serializer<http::string_body> serializer{reply};
        co_await http::async_write_header(m_stream, serializer, Redirect(ec));
    } else {
        co_await http::async_write(m_stream, reply, Redirect(ec));
    }
    co_return !ec;
}

template <class Stream>
asio::awaitable<void> HttpConnection<Stream>::Linger()
{
    auto& tcp = beast::get_lowest_layer(m_stream);
    // One deadline for the TLS goodbye and all the reads below; it is not renewed in the loop.
    tcp.expires_after(kLinger);
    beast::error_code ec;
    if constexpr (std::is_same_v<Stream, TlsStream>)
        co_await m_stream.async_shutdown(Redirect(ec));
    // Runs whether or not the TLS shutdown succeeded, whose error is ignored.
    tcp.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    char scratch[4096];
    for (uint64_t dropped = 0; dropped <= HttpLimits::kMaxDrain;) {
        ec = {};
        // Reads beneath TLS, since the bytes are dropped and need no decrypting. The client's
        // close and the deadline both end the loop through `ec`.
        const size_t got = co_await tcp.async_read_some(asio::buffer(scratch), Redirect(ec));
        if (ec)
            co_return;
        dropped += got;
    }
}

// The header declares these two as extern and the member bodies are only here, so a further stream
// type needs its own line.
template class HttpConnection<PlainStream>;
template class HttpConnection<TlsStream>;
