#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

// Runs `work` in a forked child process and returns the text it returned.
// The child first calls `enter`, which takes it where the work has to run
// (a namespace of its own, another user). None when `enter` fails or the
// child does not end normally.
std::optional<std::string> RunInChild(const std::function<bool()>& enter,
                                      const std::function<std::string()>& work);

// Ends a process this one started: SIGTERM, then SIGKILL when it has not
// ended within ten seconds; reaps it either way.
void StopChild(pid_t pid);
