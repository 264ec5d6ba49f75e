#pragma once

// A loopback port that is bound but never listened on, so a connection to
// it is refused; no other program can take it while the object lives.
class ClosedPort {
public:
    // A port the kernel chooses.
    ClosedPort();
    // Holds port (a port just left by a listener) for the same listener
    // to come back to: it is bound with SO_REUSEADDR, which lets a listener
    // with that option too (velmora-sim has it) take the port, while the
    // kernel gives it to no other socket. Port() is 0 when it cannot be
    // bound.
    explicit ClosedPort(int port);
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Port() const { return m_port; }

private:
    bool Bind(int port);

    int m_fd = -1;
    int m_port = 0;
};
