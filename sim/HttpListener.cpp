#include "HttpListener.h"

#include <microhttpd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The request line and the headers are read into the connection's memory;
// the headers and the reply's headers get what the request line leaves.
constexpr size_t kConnectionMemory = HttpListener::kMaxRequestLine + 64 * 1024;
constexpr size_t kReadIncrement = 16 * 1024;
constexpr unsigned kMaxConnections = 1024;

// What one request has brought so far.
struct Exchange {
    SimRequest request;
    bool started = false;
    bool tooLarge = false;
};

unsigned long long DeclaredLength(MHD_Connection* connection)
{
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    return length ? std::strtoull(length, nullptr, 10) : 0;
}

bool AwaitsContinue(MHD_Connection* connection)
{
    const char* expect = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_EXPECT);
    return expect && strcasecmp(expect, "100-continue") == 0;
}

} // namespace

// The library's callbacks, each given the listener as its closure.
struct HttpListenerCallbacks {
    // Called once the request line is read, before the library decodes the
    // target, so the target is kept exactly as it was sent.
    static void* Begin(void* cls, const char* uri, MHD_Connection*)
    {
        HttpListener& listener = *static_cast<HttpListener*>(cls);
        {
            std::lock_guard lock(listener.m_mutex);
            ++listener.m_underWay;
        }
        auto* exchange = new Exchange;
        exchange->request.target = uri;
        return exchange;
    }

    static MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* version, const char* upload, size_t* uploadSize, void** state)
    {
        HttpListener& listener = *static_cast<HttpListener*>(cls);
        Exchange& exchange = *static_cast<Exchange*>(*state);
        SimRequest& request = exchange.request;
        if (!exchange.started) {
            // The headers are in; the body, if any, is still to come.
            exchange.started = true;
            request.method = method;
            request.path = url;
            if (request.method.size() + request.target.size() + std::strlen(version) + 2 > HttpListener::kMaxRequestLine)
                return Reply(listener, connection, request, 414);
            // A client that waits for leave to send a body too large is told
            // at once; any other sends it anyway, and it is read and dropped
            // so the answer reaches the client.
            if (DeclaredLength(connection) > HttpListener::kMaxBody && AwaitsContinue(connection))
                return Reply(listener, connection, request, 413);
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            if (!exchange.tooLarge && request.body.size() + *uploadSize <= HttpListener::kMaxBody) {
                request.body.append(upload, *uploadSize);
            } else {
                exchange.tooLarge = true;
                request.body.clear();
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        return Reply(listener, connection, request, exchange.tooLarge ? 413 : 200);
    }

    static void Completed(void* cls, MHD_Connection*, void** state, MHD_RequestTerminationCode)
    {
        delete static_cast<Exchange*>(*state);
        *state = nullptr;
        HttpListener& listener = *static_cast<HttpListener*>(cls);
        {
            std::lock_guard lock(listener.m_mutex);
            --listener.m_underWay;
        }
        listener.m_allAnswered.notify_all();
    }

    static MHD_Result Reply(HttpListener& listener, MHD_Connection* connection, const SimRequest& request, int status)
    {
        SimResponse response;
        response.status = status;
        listener.m_handler(request, response);
        MHD_Response* reply =
            MHD_create_response_from_buffer(response.body.size(), response.body.data(), MHD_RESPMEM_MUST_COPY);
        if (!reply)
            return MHD_NO;
        MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE, SimResponse::kContentType);
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
        MHD_destroy_response(reply);
        return queued;
    }
};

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
    char service[NI_MAXSERV] = {};
    getnameinfo(reinterpret_cast<sockaddr*>(&bound), size, nullptr, 0, service, sizeof service, NI_NUMERICSERV);
    m_port = std::atoi(service);
    error.clear();
    return true;
}

bool HttpListener::Start(std::string& error)
{
    m_daemon = MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC, 0, nullptr,
        nullptr, &HttpListenerCallbacks::Answer, this,
        MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(m_socket),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory,
        MHD_OPTION_CONNECTION_MEMORY_INCREMENT, kReadIncrement,
        MHD_OPTION_CONNECTION_LIMIT, kMaxConnections,
        MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds,
        MHD_OPTION_URI_LOG_CALLBACK, &HttpListenerCallbacks::Begin, this,
        MHD_OPTION_NOTIFY_COMPLETED, &HttpListenerCallbacks::Completed, this,
        MHD_OPTION_END);
    if (!m_daemon)
        error = "the HTTP server did not start";
    return m_daemon != nullptr;
}

void HttpListener::Stop()
{
    if (m_daemon) {
        MHD_quiesce_daemon(m_daemon);
        {
            std::unique_lock lock(m_mutex);
            m_allAnswered.wait_for(lock, std::chrono::seconds(kIdleSeconds), [this] { return m_underWay == 0; });
        }
        MHD_stop_daemon(m_daemon);
        m_daemon = nullptr;
    }
    if (m_socket >= 0) {
        close(m_socket);
        m_socket = -1;
    }
}
