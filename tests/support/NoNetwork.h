#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs `work` in a child process inside a network namespace of its own,
// where no interface is up, and returns the text it returned. A test that
// must fail a name lookup uses it, so no query ever leaves the machine.
// None when no namespace can be made (it takes root or a user namespace).
std::optional<std::string> RunWithoutNetwork(const std::function<std::string()>& work);
