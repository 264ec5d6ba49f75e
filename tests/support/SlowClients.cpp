#include "support/SlowClients.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kAddresses = 253; // 127.0.0.2 .. 127.0.0.254

const std::string& HeadOf(SlowClients::Kind kind)
{
    static const std::string header = "GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    static const std::string body = "POST /api/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\n"
                                    "Content-Length: 100000\r\n\r\na";
    return kind == SlowClients::Kind::Header ? header : body;
}

bool SendAll(int fd, const std::string& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

SlowClients::~SlowClients()
{
    m_stop = true;
    if (m_trickle.joinable())
        m_trickle.join();
    for (const Client& c : m_clients)
        close(c.fd);
}

bool SlowClients::RoomFor(size_t connections)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    const rlim_t wanted = static_cast<rlim_t>(connections) + 256;
    if (limit.rlim_cur >= wanted)
        return true;
    if (limit.rlim_max < wanted)
        return false;
    limit.rlim_cur = wanted;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

bool SlowClients::Open(int port, Kind kind, int count, std::string& error)
{
    for (int i = 0; i < count; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = std::string("socket: ") + std::strerror(errno);
            return false;
        }
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 2 + static_cast<uint32_t>(m_nextAddress++ % kAddresses));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 || !SendAll(fd, HeadOf(kind))) {
            error = std::string("connection ") + std::to_string(i) + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        std::lock_guard lock(m_mutex);
        m_clients.push_back({fd, kind});
    }
    return true;
}

void SlowClients::Trickle(std::chrono::milliseconds period)
{
    m_trickle = std::thread([this, period] {
        auto next = std::chrono::steady_clock::now();
        while (!m_stop) {
            next += period;
            {
                std::lock_guard lock(m_mutex);
                for (const Client& c : m_clients)
                    send(c.fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            // Short steps, so that the destructor is not kept waiting a period.
            while (!m_stop && std::chrono::steady_clock::now() < next)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

size_t SlowClients::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_clients.size();
}

size_t SlowClients::Closed(Kind kind) const
{
    std::lock_guard lock(m_mutex);
    size_t closed = 0;
    for (const Client& c : m_clients) {
        if (c.kind != kind)
            continue;
        char byte;
        const ssize_t n = recv(c.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            ++closed;
    }
    return closed;
}
