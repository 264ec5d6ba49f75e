#include "support/SimProcess.h"

#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr auto kStartLimit = std::chrono::seconds(15);

int PortAfter(const std::string& text, const std::string& prefix)
{
    const size_t at = text.find(prefix);
    if (at == std::string::npos)
        return 0;
    const size_t colon = text.find(':', at + prefix.size());
    const size_t end = text.find('\n', at);
    if (colon == std::string::npos || end == std::string::npos || colon > end)
        return 0;
    return std::atoi(text.substr(colon + 1, end - colon - 1).c_str());
}

} // namespace

SimProcess::SimProcess(std::string binaryPath)
    : m_binary(std::move(binaryPath)), m_dbPath(m_dir.File("sim.db")), m_logPath(m_dir.File("sim.log"))
{
}

SimProcess::~SimProcess()
{
    Stop();
}

void SimProcess::SetDemoAccount(const std::string& user, const std::string& password)
{
    m_user = user;
    m_password = password;
}

bool SimProcess::Start()
{
    return Launch(0, 0);
}

bool SimProcess::Restart()
{
    if (m_pid > 0)
        Stop();
    return Launch(m_enginePort, m_counterPort);
}

bool SimProcess::Launch(int enginePort, int counterPort)
{
    m_error.clear();
    std::vector<std::string> args = {m_binary,
                                     "--engine-port", std::to_string(enginePort),
                                     "--counter-port", std::to_string(counterPort),
                                     "--db", m_dbPath,
                                     "--session", m_session,
                                     "--demo-account", m_user + ":" + m_password};
    if (m_seed)
        args.insert(args.end(), {"--seed", std::to_string(*m_seed)});
    args.insert(args.end(), m_extra.begin(), m_extra.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        m_error = "pipe failed";
        return false;
    }
    ChildOutput output;
    output.stdoutFd = out[1];
    output.stderrPath = m_logPath;
    output.appendStderr = true;
    m_pid = SpawnTiedChild(args, environ, output);
    close(out[1]);
    if (m_pid < 0) {
        close(out[0]);
        m_error = "cannot start " + m_binary;
        return false;
    }
    m_stdout = out[0];
    const bool listening = ReadPorts();
    m_heldEnginePort.reset();
    m_heldCounterPort.reset();
    if (listening)
        return true;
    m_error += "\n" + Log();
    Kill();
    return false;
}

bool SimProcess::ReadPorts()
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        m_enginePort = PortAfter(text, "velmora-sim: engine listening on ");
        m_counterPort = PortAfter(text, "velmora-sim: counter listening on ");
        if (m_enginePort > 0 && m_counterPort > 0)
            return true;
        pollfd p{m_stdout, POLLIN, 0};
        // Short waits of 100 ms let the loop check the deadline even when the child prints
        // nothing.
        if (poll(&p, 1, 100) < 0)
            break;
        if (p.revents & (POLLIN | POLLHUP)) {
            char buf[512];
            const ssize_t n = read(m_stdout, buf, sizeof buf);
            if (n <= 0) {
                m_error = "velmora-sim exited before listening";
                return false;
            }
            text.append(buf, static_cast<size_t>(n));
        }
    }
    m_error = "velmora-sim did not report its ports in time";
    return false;
}

int SimProcess::Wait()
{
    int status = 0;
    const pid_t pid = m_pid;
    // Cleared at once, so Running() is false from here on and a second Stop() returns -1 without
    // signalling.
    m_pid = -1;
    if (m_stdout >= 0) {
        close(m_stdout);
        m_stdout = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool hung = false;
    // Polls for up to 10 seconds, then forces the end with SIGKILL and reaps the child, so no
    // zombie stays behind.
    while (!hung && waitpid(pid, &status, WNOHANG) == 0) {
        hung = std::chrono::steady_clock::now() > deadline;
        if (hung) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Kept for a restart from the moment the listeners are gone.
    if (m_enginePort > 0)
        m_heldEnginePort.emplace(m_enginePort);
    if (m_counterPort > 0)
        m_heldCounterPort.emplace(m_counterPort);
    // Gives -1 when the child had to be forced or died from a signal, since neither leaves an exit
    // status.
    return !hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SimProcess::Stop()
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    return Wait();
}

void SimProcess::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    Wait();
}

std::string SimProcess::Log() const
{
    return ReadFileBytes(m_logPath);
}
