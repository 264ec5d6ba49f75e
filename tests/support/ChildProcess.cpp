/*
 * Forks children for two uses: RunInChild() runs a function in a copy of this process and brings
 * its text back through a pipe, while SpawnTiedChild() replaces the copy with another program and
 * StopChild() ends such a process. In both forks the parent learns the outcome from a pipe
 * reaching its end, so it closes its own write end before reading.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

std::optional<std::string> RunInChild(const std::function<bool()>& enter,
                                      const std::function<std::string()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        if (!enter())
            _exit(2);
        const std::string text = work();
        const bool written = write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    // Reads to the end before waiting: a child whose text overfills the pipe blocks in write until
    // it is drained, so waiting first could hang both.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

void StopChild(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Zero means still running; the pid or an error ends the loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

pid_t SpawnTiedChild(const std::vector<std::string>& args, char* const envp[], const ChildOutput& output)
{
    // Everything the child needs is made before the fork: between fork and
    // exec a threaded process may only make async-signal-safe calls.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int stderrFlags = O_WRONLY | O_CREAT | O_CLOEXEC | (output.appendStderr ? O_APPEND : O_TRUNC);
    // The exec's errno comes back through this pipe; it closes on a
    // successful exec, so an empty read means the program runs.
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(status[0]);
        close(status[1]);
        return -1;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come, but the child
        // already has a new parent.
        if (getppid() != parent)
            _exit(127);
        const int out = output.stdoutFd >= 0 ? output.stdoutFd : open(output.stdoutPath.c_str(), O_WRONLY | O_CLOEXEC);
        const int err = open(output.stderrPath.c_str(), stderrFlags, 0600);
        // A blocked signal mask survives exec, so it is cleared here.
        sigset_t none;
        sigemptyset(&none);
        // The dup2 copies lack close-on-exec and stay open in the program.
        if (out >= 0 && err >= 0 && dup2(out, STDOUT_FILENO) >= 0 && dup2(err, STDERR_FILENO) >= 0
            && sigprocmask(SIG_SETMASK, &none, nullptr) == 0)
            execvpe(argv[0], argv.data(), envp);
        const int code = errno;
        [[maybe_unused]] const ssize_t sent = write(status[1], &code, sizeof code);
        _exit(127);
    }
    close(status[1]);
    int code = 0;
    ssize_t n;
    while ((n = read(status[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    close(status[0]);
    // Any bytes mean failure; the errno value itself goes unused.
    if (n == 0)
        return pid;
    waitpid(pid, nullptr, 0);
    return -1;
}
