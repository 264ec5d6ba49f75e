#include "support/x11/OpenboxSession.h"

#include "support/x11/XScreenProbe.h"

#include "support/ChildProcess.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

} // namespace

OpenboxSession::OpenboxSession()
{
    const std::string log = m_dir.File("openbox.log");
    const std::string config = m_dir.File("config");
    std::filesystem::create_directories(config);
    std::vector<std::string> args = {"openbox", "--sm-disable"};
    // An empty configuration directory of its own: it reads the system's
    // configuration and nothing of the user's desktop.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + config);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildOutput output;
    output.stderrPath = log;
    m_pid = SpawnTiedChild(args, envp.data(), output);
    if (m_pid < 0) {
        m_error = "cannot start openbox (scripts/install-deps installs it)";
        return;
    }
    XScreenProbe screen;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!screen.HasWindowManager()) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid || std::chrono::steady_clock::now() > deadline) {
            m_error = "openbox did not take the display over: " + ReadFileBytes(log);
            Stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // It claims the display before it is ready to frame windows, and a
    // window mapped meanwhile stays unframed for good: it is ready once a
    // window of the test's own, mapped afresh, gets a frame.
    while (!screen.WindowGetsFramed(200)) {
        if (std::chrono::steady_clock::now() > deadline) {
            m_error = "openbox frames no window: " + ReadFileBytes(log);
            Stop();
            return;
        }
    }
}

OpenboxSession::~OpenboxSession()
{
    Stop();
}

void OpenboxSession::Stop()
{
    if (m_pid <= 0)
        return;
    StopChild(m_pid);
    m_pid = -1;
}
