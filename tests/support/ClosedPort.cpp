/*
 * Reserves a loopback port by binding a socket without calling listen, and keeps the descriptor
 * until destruction.
 */
#include "support/ClosedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

ClosedPort::ClosedPort()
{
    if (!Bind(0))
        throw std::runtime_error("ClosedPort: cannot bind on loopback");
}

ClosedPort::ClosedPort(int port)
{
    const int yes = 1;
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    // The option counts only if set before bind, so the socket is made here and Bind() reuses it.
    if (m_fd >= 0)
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    Bind(port);
}

ClosedPort::~ClosedPort()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool ClosedPort::Bind(int port)
{
    if (m_fd < 0)
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    // Reading the address back turns a request for port 0 into the number the kernel chose.
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return false;
    m_port = ntohs(addr.sin_port);
    return true;
}
