/*
 * Keeps a listening socket, a wake-up pipe and one server thread together. The constructor gets
 * the socket ready, Start() gives the thread its work, and the destructor writes to the pipe,
 * joins the thread and only then closes the descriptors it was using.
 */
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LoopbackListener::LoopbackListener(const char* owner, int backlog)
{
    if (pipe(m_stop) != 0)
        throw std::runtime_error(std::string(owner) + ": pipe failed");
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Port 0 in addr lets bind pick a free port, and getsockname then writes the chosen one back
    // into addr.
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_fd, backlog) != 0
        || getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error(std::string(owner) + ": cannot listen on loopback");
    m_port = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener()
{
    char wake = 1;
    (void)!write(m_stop[1], &wake, 1);
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        close(m_fd);
    close(m_stop[0]);
    close(m_stop[1]);
}

void LoopbackListener::Start(std::function<void()> serve)
{
    m_thread = std::thread(std::move(serve));
}

std::string LoopbackListener::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}
