#include "SteadyEngine.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// A client that sends nothing for this long is dropped, so it cannot hold
// the engine from the others.
constexpr int kReadLimitMs = 2000;

bool SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The request head (up to the blank line), empty when the client closes or
// stalls first. GET requests have no body.
std::string ReadHead(int client)
{
    std::string head;
    char buf[16384];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, kReadLimitMs) <= 0)
            return {};
        const ssize_t n = recv(client, buf, sizeof buf, 0);
        if (n <= 0)
            return {};
        head.append(buf, static_cast<size_t>(n));
    }
    return head;
}

} // namespace

SteadyEngine::SteadyEngine(EngineRecording recording) : m_recording(std::move(recording))
{
    if (pipe(m_stop) != 0)
        throw std::runtime_error("SteadyEngine: pipe failed");
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || listen(m_listener, 64) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("SteadyEngine: cannot listen on loopback");
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

SteadyEngine::~SteadyEngine()
{
    char wake = 1;
    (void)!write(m_stop[1], &wake, 1);
    m_thread.join();
    close(m_listener);
    close(m_stop[0]);
    close(m_stop[1]);
}

std::string SteadyEngine::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void SteadyEngine::Serve()
{
    for (;;) {
        pollfd p[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0 || (p[1].revents & POLLIN))
            return;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        Answer(client);
        close(client);
    }
}

void SteadyEngine::Answer(int client)
{
    const std::string head = ReadHead(client);
    // "GET <target> HTTP/1.1"
    const size_t start = head.find(' ');
    const size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    if (end == std::string::npos)
        return;
    const std::string* body = Reply(head.substr(start + 1, end - start - 1));
    if (!body) {
        SendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    SendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                        + std::to_string(body->size()) + "\r\nConnection: close\r\n\r\n");
    SendAll(client, *body);
}

const std::string* SteadyEngine::Reply(const std::string& target)
{
    const std::string path = target.substr(0, target.find('?'));
    if (path == "/api/status") {
        ++m_statusRequests;
        return &m_recording.status;
    }
    if (path == "/api/quote" && !m_recording.quotes.empty()) {
        const size_t turn = static_cast<size_t>(m_quoteRequests++) % m_recording.quotes.size();
        return &m_recording.quotes[turn];
    }
    return nullptr;
}
