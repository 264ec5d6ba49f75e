#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs `work` in a forked child process and returns the text it returned.
// The child first calls `enter`, which takes it where the work has to run
// (a namespace of its own, another user). None when `enter` fails or the
// child does not end normally.
std::optional<std::string> RunInChild(const std::function<bool()>& enter,
                                      const std::function<std::string()>& work);

// Ends a process this one started: SIGTERM, then SIGKILL when it has not
// ended within ten seconds; reaps it either way.
void StopChild(pid_t pid);

// Where a started program's standard output and error go: stdout to an
// open descriptor of the caller's when `stdoutFd` is one, else to the file
// `stdoutPath`; stderr to the file `stderrPath` (created 0600), appended to
// or truncated.
struct ChildOutput {
    int stdoutFd = -1;
    std::string stdoutPath = "/dev/null";
    std::string stderrPath;
    bool appendStderr = false;
};

// Starts the program args[0] (searched on PATH when it names no folder)
// with `envp`, every signal unblocked, tied to the calling thread: the
// kernel kills it when that thread ends, so a test that is itself killed
// (a ctest timeout, an interrupted run) leaves no server running behind it.
// Start it from a thread that outlives it. The child's pid, or -1 when the
// program cannot be run.
pid_t SpawnTiedChild(const std::vector<std::string>& args, char* const envp[], const ChildOutput& output);
