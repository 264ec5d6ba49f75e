#pragma once

#include <string>
#include <vector>

// Runs the openssl command-line tool with `args` (its own error output
// silenced) and throws when it does not end with status 0.
void RunOpenssl(const std::vector<std::string>& args);
