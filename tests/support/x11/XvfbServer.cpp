/*
 * Starts Xvfb as a child and waits in the constructor until its display number arrives through a
 * pipe. The object then either has a display to offer or holds an error text and no process, and
 * m_pid, positive only while a child is held, tells which.
 */
#include "support/x11/XvfbServer.h"

#include "support/ChildProcess.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

} // namespace

XvfbServer::XvfbServer(const std::string& size)
{
    // Xvfb writes its display number to the write end once it accepts
    // clients; only that end goes to the child.
    int ready[2];
    if (pipe(ready) != 0) {
        m_error = "pipe failed";
        return;
    }
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    const std::string log = m_dir.File("xvfb.log");
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                     size + "x24", "-nolisten", "tcp"};
    ChildOutput output;
    output.stderrPath = log;
    m_pid = SpawnTiedChild(args, environ, output);
    // With the parent's copy closed, read() returns 0 once a child that died has let go of its
    // end, instead of the loop running to the deadline.
    close(ready[1]);
    if (m_pid < 0) {
        close(ready[0]);
        m_error = "cannot start Xvfb (scripts/install-deps installs it)";
        return;
    }

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        // Waits in slices of 100 ms so that the deadline gets checked.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[32];
        const ssize_t n = read(ready[0], buf, sizeof buf);
        if (n <= 0)
            break;
        // The number may come in pieces; the newline ends it, and "99\n" becomes ":99".
        number.append(buf, static_cast<size_t>(n));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        m_error = "Xvfb gave no display number: " + ReadFileBytes(log);
        Stop();
        return;
    }
    m_display = ":" + number.substr(0, number.find('\n'));
}

XvfbServer::~XvfbServer()
{
    Stop();
}

void XvfbServer::Stop()
{
    if (m_pid <= 0)
        return;
    StopChild(m_pid);
    m_pid = -1;
}
