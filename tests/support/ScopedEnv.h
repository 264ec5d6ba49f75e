#pragma once

#include <optional>
#include <string>

// One environment variable set (or, with no value, removed) for as long as
// this lives; the variable's earlier state comes back after.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_before;
};
