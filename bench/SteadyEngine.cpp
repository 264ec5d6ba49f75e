/*
 * Answers HTTP requests from a recording, one client after another on the listener's thread. Serve
 * accepts a client, Answer reads its request head and sends the body that Reply picks, and Serve
 * closes the socket before accepting the next. The counters and the clock are atomic because the
 * benchmark's thread reads them while the serving thread writes them.
 */
#include "SteadyEngine.h"


#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>


namespace {

// A client that sends nothing for this long is dropped, so it cannot hold
// the engine from the others.
constexpr int kReadLimitMs = 2000;

bool SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // One call may take only part of the bytes, so the loop goes on from sent. MSG_NOSIGNAL
        // makes a client that has hung up an error here instead of a SIGPIPE, which would end the
        // process.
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
    m_listener.Start([this] { Serve(); });
}

void SteadyEngine::Serve()
{
    clockid_t clock{};
    // Taken here because pthread_self names the calling thread. m_serving is set after the clock,
    // so CpuSeconds never reads an unset one.
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0) {
        m_cpuClock = clock;
        m_serving = true;
    }
    for (;;) {
        pollfd p[2] = {{m_listener.Fd(), POLLIN, 0}, {m_listener.StopFd(), POLLIN, 0}};
        if (poll(p, 2, -1) < 0 || (p[1].revents & POLLIN))
            return;
        const int client = accept(m_listener.Fd(), nullptr, nullptr);
        if (client < 0)
            continue;
        Answer(client);
        close(client);
    }
}

double SteadyEngine::CpuSeconds() const
{
    timespec t{};
    if (!m_serving || clock_gettime(m_cpuClock, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void SteadyEngine::Answer(int client)
{
    const std::string head = ReadHead(client);
    // "GET <target> HTTP/1.1"
    const size_t start = head.find(' ');
    // For "GET /api/status HTTP/1.1" start is 3 and end is 15, which leaves 11 characters of
    // target. A missing space, as in the empty head of a stalled client, makes end npos, and the
    // client gets no answer.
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
        // With three recorded replies, successive requests get 0, 1, 2, then 0 again.
        const size_t turn = static_cast<size_t>(m_quoteRequests++) % m_recording.quotes.size();
        return &m_recording.quotes[turn];
    }
    return nullptr;
}
