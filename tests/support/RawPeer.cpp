#include "support/RawPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace {

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return, where SIGPIPE would by default end the test program.
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The Content-Length of a request head, 0 when it has none.
size_t ContentLength(const std::string& head)
{
    std::string lower;
    for (char c : head)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    // 17 is the length of "\r\ncontent-length:", and stoul skips the space after it and stops at
    // the line's end. The leading line break in the search keeps it from matching inside another
    // header's name.
    return std::stoul(lower.substr(at + 17));
}

} // namespace

RawPeer::Step RawPeer::Read() { return {Step::Read, {}, 0}; }
RawPeer::Step RawPeer::Send(std::string bytes) { return {Step::Send, std::move(bytes), 0}; }
RawPeer::Step RawPeer::Trickle(std::string bytes, int pauseMs) { return {Step::Trickle, std::move(bytes), pauseMs}; }
RawPeer::Step RawPeer::Repeat(std::string bytes) { return {Step::Repeat, std::move(bytes), 0}; }
RawPeer::Step RawPeer::Pause(int ms) { return {Step::Pause, {}, ms}; }
RawPeer::Step RawPeer::Reset() { return {Step::Reset, {}, 0}; }
RawPeer::Step RawPeer::Hold() { return {Step::Hold, {}, 0}; }

std::vector<RawPeer::Step> RawPeer::Answer(std::string response)
{
    return {Read(), Send(std::move(response))};
}

RawPeer::RawPeer(std::vector<Step> script) : m_script(std::move(script))
{
    m_listener.Start([this] { Serve(); });
}

RawPeer::~RawPeer() = default;

std::string RawPeer::Url(const std::string& path) const
{
    return m_listener.Url(path);
}

std::vector<std::string> RawPeer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

RawPeer::Wake RawPeer::Wait(int fd, int ms) const
{
    pollfd fds[2] = {{m_listener.StopFd(), POLLIN, 0}, {fd, POLLIN, 0}};
    // With no fd the poll covers the stop descriptor alone and so works as an interruptible sleep.
    // Stop is tested first and wins when both are ready.
    int n = poll(fds, fd < 0 ? 1 : 2, ms);
    if (n > 0 && fds[0].revents)
        return Wake::Stopping;
    return n > 0 ? Wake::Readable : Wake::TimedOut;
}

void RawPeer::Serve()
{
    while (Wait(m_listener.Fd(), -1) == Wake::Readable) {
        int client = accept(m_listener.Fd(), nullptr, nullptr);
        if (client < 0)
            continue;
        Play(client);
    }
}

bool RawPeer::ReadRequest(int client)
{
    std::string request;
    size_t wanted = std::string::npos;
    char buffer[4096];
    while (wanted == std::string::npos || request.size() < wanted) {
        if (Wait(client, -1) != Wake::Readable)
            return false;
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        request.append(buffer, static_cast<size_t>(n));
        size_t headEnd = request.find("\r\n\r\n");
        // npos means the head is still incomplete. With the blank line found at offset 60 and a
        // Content-Length of 5, wanted becomes 60 + 4 + 5 = 69 bytes.
        if (wanted == std::string::npos && headEnd != std::string::npos)
            wanted = headEnd + 4 + ContentLength(request.substr(0, headEnd));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(request);
    return true;
}

void RawPeer::SendForever(int client, const std::string& bytes) const
{
    // A send may take part of the bytes; the next one goes on from there,
    // so the stream stays one run of copies (a chunk never breaks off).
    size_t at = 0;
    for (;;) {
        pollfd fds[2] = {{m_listener.StopFd(), POLLIN, 0}, {client, POLLOUT, 0}};
        if (poll(fds, 2, -1) <= 0 || fds[0].revents || (fds[1].revents & (POLLERR | POLLHUP)))
            return;
        ssize_t n = send(client, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return;
        if (n > 0)
            at = (at + static_cast<size_t>(n)) % bytes.size();
    }
}

void RawPeer::Play(int client)
{
    bool open = true;
    for (const Step& step : m_script) {
        switch (step.kind) {
        case Step::Read:
            open = ReadRequest(client);
            break;
        case Step::Send:
            open = SendAll(client, step.bytes.data(), step.bytes.size());
            break;
        case Step::Trickle:
            for (char c : step.bytes) {
                open = Wait(-1, step.ms) == Wake::TimedOut && SendAll(client, &c, 1);
                if (!open)
                    break;
            }
            break;
        case Step::Repeat:
            SendForever(client, step.bytes);
            open = false;
            break;
        case Step::Pause:
            open = Wait(-1, step.ms) == Wake::TimedOut;
            break;
        case Step::Reset: {
            linger abort{1, 0};
            setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            open = false;
            break;
        }
        case Step::Hold: {
            char sink[4096];
            while (Wait(client, -1) == Wake::Readable && recv(client, sink, sizeof sink, 0) > 0) {
            }
            open = false;
            break;
        }
        }
        if (!open)
            break;
    }
    close(client);
}
