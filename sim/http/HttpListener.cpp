#include "HttpListener.h"

#include "TimedSocket.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <unistd.h>

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

// A body over the limit is still read to its end and dropped, so that the
// client, still sending, gets its answer; one longer than this is not.
// (It is also the parser's own body limit: Beast 1.74 takes "no limit" for
// a limit of nothing.)
constexpr uint64_t kMaxDrain = 16 * 1024 * 1024;

using Parser = http::request_parser<http::buffer_body>;

bool IsParseError(const beast::error_code& ec)
{
    return ec.category() == http::make_error_code(http::error::bad_method).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

// After the header limit: whether the request line alone passed its limit
// (what the parser has taken is gone from the buffer, so a request line it
// took counts as short).
bool LineTooLong(const beast::flat_buffer& buffer)
{
    const std::string_view read(static_cast<const char*>(buffer.data().data()), buffer.size());
    return read.substr(0, HttpListener::kMaxRequestLine + 2).find("\r\n") == std::string_view::npos;
}

// The method of a request refused before its header was read whole.
std::string MethodOf(const beast::flat_buffer& buffer)
{
    const std::string_view read(static_cast<const char*>(buffer.data().data()), std::min<size_t>(buffer.size(), 16));
    return std::string(read.substr(0, read.find(' ')));
}

// The address of the other end of a connection, as text.
std::string PeerAddress(int fd)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    char text[INET6_ADDRSTRLEN] = "";
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0) {
        const void* address = peer.ss_family == AF_INET6
                                  ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr)
                                  : static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(peer).sin_addr);
        inet_ntop(peer.ss_family, address, text, sizeof text);
    }
    return text;
}

// Reads the rest of the request into `body`, or drops a body over the
// limit (`tooLarge`). The error is the connection's or the parser's; a
// body too long even to drop is error::body_limit.
beast::error_code ReadBody(TimedSocket& socket, beast::flat_buffer& buffer, Parser& parser, std::string& body,
                           bool& tooLarge)
{
    char chunk[16 * 1024];
    while (!parser.is_done()) {
        parser.get().body().data = chunk;
        parser.get().body().size = sizeof chunk;
        beast::error_code ec;
        http::read(socket, buffer, parser, ec);
        if (ec && ec != http::error::need_buffer)
            return ec;
        const size_t got = sizeof chunk - parser.get().body().size;
        if (!tooLarge && body.size() + got <= HttpListener::kMaxBody) {
            body.append(chunk, got);
        } else {
            tooLarge = true;
            body.clear();
        }
    }
    return {};
}

// Closes the sending side, then reads and drops what the client may still
// be sending until it closes too (for a second at most): closing with
// unread input resets the connection, and the reset can overtake the
// answer of a request refused before it was read whole.
void LingerAndDrop(int fd)
{
    shutdown(fd, SHUT_WR);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    char scratch[16 * 1024];
    for (uint64_t dropped = 0; dropped <= kMaxDrain;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return;
        const ssize_t n = recv(fd, scratch, sizeof scratch, 0);
        if (n <= 0)
            return;
        dropped += static_cast<uint64_t>(n);
    }
}

bool Write(TimedSocket& socket, SimResponse response, unsigned version, bool head, bool keepAlive)
{
    http::response<http::string_body> reply{static_cast<http::status>(response.status), version};
    reply.set(http::field::content_type, SimResponse::kContentType);
    reply.keep_alive(keepAlive);
    reply.body() = std::move(response.body);
    reply.prepare_payload();
    beast::error_code ec;
    if (head) {
        http::response_serializer<http::string_body> serializer{reply};
        http::write_header(socket, serializer, ec);
    } else {
        http::write(socket, reply, ec);
    }
    return !ec;
}

} // namespace

HttpListener::HttpListener(Handler handler) : m_handler(std::move(handler)) {}

HttpListener::~HttpListener()
{
    Stop();
}

bool HttpListener::Bind(const std::string& host, int port, std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        error = gai_strerror(rc);
        return false;
    }
    error = "no address";
    for (const addrinfo* a = found; a && m_socket < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // SO_REUSEADDR alone: a restart may take the port back at once, but a
        // second simulator cannot share it, as SO_REUSEPORT would let it.
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, kBacklog) == 0) {
            m_socket = fd;
        } else {
            error = std::strerror(errno);
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (m_socket < 0)
        return false;
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&bound), &size);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    error.clear();
    return true;
}

bool HttpListener::Start(std::string& error)
{
    m_wake = eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0) {
        error = std::strerror(errno);
        return false;
    }
    m_acceptor = std::thread([this] { Accept(); });
    return true;
}

void HttpListener::Accept()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || m_connections.size() < kMaxConnections; });
            if (m_stopping)
                return;
        }
        pollfd ready[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (poll(ready, 2, -1) < 0)
            continue;
        if (ready[1].revents)
            return;
        const int fd = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors or memory: wait for a connection to close rather than spin.
                std::unique_lock lock(m_mutex);
                m_changed.wait_for(lock, std::chrono::milliseconds(100));
            }
            continue;
        }
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::lock_guard lock(m_mutex);
        m_connections.insert(fd);
        m_queue.push_back(fd);
        if (m_queue.size() > m_idle) {
            try {
                std::thread([this] { Work(); }).detach();
                ++m_workers;
            } catch (const std::system_error&) {
                // No thread to be had: the connection waits for a worker to
                // come free, or for the next connection to try again.
            }
        }
        m_work.notify_one();
    }
}

void HttpListener::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_work.wait_for(lock, kWorkerIdle, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_queue.empty())
            break; // idle too long, or stopping
        const int fd = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        Serve(fd);
        lock.lock();
        // Forgotten and closed under the lock, so Stop() never touches a
        // reused descriptor.
        m_connections.erase(fd);
        close(fd);
        m_changed.notify_all();
    }
    // Notified under the lock, so Stop() cannot return (and the listener go
    // away) before this thread is done with it.
    --m_workers;
    m_changed.notify_all();
}

bool HttpListener::AnswerOne(TimedSocket& socket, beast::flat_buffer& buffer, const std::string& client)
{
    Parser parser;
    parser.header_limit(static_cast<std::uint32_t>(kMaxRequestLine + kMaxHeaders));
    parser.body_limit(kMaxDrain);
    beast::error_code ec;
    bool fieldTooLong = false;
    try {
        http::read_header(socket, buffer, parser, ec);
    } catch (const std::length_error&) {
        fieldTooLong = true; // one header field longer than Beast can hold (64 KiB)
    }
    SimRequest request;
    request.method = std::string(parser.get().method_string());
    request.target = std::string(parser.get().target());
    request.path = request.target.substr(0, request.target.find('?'));
    request.client = client;
    SimResponse response;
    bool whole = false; // the request was read to its end
    if (fieldTooLong) {
        response.status = 431;
    } else if (ec == http::error::header_limit) {
        if (request.method.empty())
            request.method = MethodOf(buffer);
        response.status = LineTooLong(buffer) ? 414 : 431;
    } else if (ec == http::error::body_limit) {
        response.status = 413; // declared too long even to drop
    } else if (IsParseError(ec)) {
        response.status = 400;
    } else if (ec) {
        return false;
    } else {
        const bool awaitsContinue = beast::iequals(parser.get()[http::field::expect], "100-continue");
        if (request.method.size() + request.target.size() + 10 > kMaxRequestLine) {
            response.status = 414;
        } else if (awaitsContinue && parser.content_length().value_or(0) > kMaxBody) {
            response.status = 413; // told before it sends the body
        } else {
            if (awaitsContinue) {
                http::response<http::empty_body> proceed{http::status::continue_, parser.get().version()};
                http::write(socket, proceed, ec);
            }
            bool tooLarge = false;
            if (!ec)
                ec = ReadBody(socket, buffer, parser, request.body, tooLarge);
            if (ec && !IsParseError(ec))
                return false;
            whole = !ec;
            response.status = ec == http::error::body_limit || tooLarge ? 413 : ec ? 400 : 200;
        }
    }
    m_handler(request, response);
    bool keepAlive = false;
    {
        std::lock_guard lock(m_mutex);
        keepAlive = whole && parser.keep_alive() && !m_stopping;
    }
    const unsigned version = parser.is_header_done() ? parser.get().version() : 11;
    return Write(socket, std::move(response), version, request.method == "HEAD", keepAlive) && keepAlive;
}

void HttpListener::Serve(int fd)
{
    try {
        TimedSocket socket(fd, kIdleSeconds * 1000);
        beast::flat_buffer buffer;
        const std::string client = PeerAddress(fd);
        while (AnswerOne(socket, buffer, client)) {
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-sim: connection dropped: %s\n", e.what());
    }
    LingerAndDrop(fd);
}

void HttpListener::Stop()
{
    if (m_acceptor.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        const uint64_t one = 1;
        if (write(m_wake, &one, sizeof one) != sizeof one)
            std::perror("velmora-sim: cannot wake the listener");
        m_acceptor.join();

        // Idle connections see the end of their input at once; a request
        // under way is still answered, given the idle time to finish.
        std::unique_lock lock(m_mutex);
        for (int fd : m_connections)
            shutdown(fd, SHUT_RD);
        m_work.notify_all();
        auto allDone = [this] { return m_workers == 0; };
        if (!m_changed.wait_for(lock, std::chrono::seconds(kIdleSeconds), allDone)) {
            for (int fd : m_connections)
                shutdown(fd, SHUT_RDWR);
            m_changed.wait(lock, allDone);
        }
    }
    for (int* fd : {&m_socket, &m_wake}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}
