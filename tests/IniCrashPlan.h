#pragma once

#include <string>
#include <vector>

// What the INI crash test and its writer agree on: which keys the writer
// sets, in which order, and the value of each write. Run `run` writes the
// keys round after round, in order, key i of round g (from 1) getting
// Value(run, g, i); run 0 is the file the test starts from.
namespace IniCrashPlan {

struct Key {
    const char* section;
    const char* name;
};

inline const std::vector<Key>& Keys()
{
    static const std::vector<Key> keys = {
        {"VelmoraStockAgent", "ApiBase"},     {"VelmoraStockAgent", "Account"},
        {"VelmoraStockAgent", "Token"},       {"VelmoraStockAgent", "EngineHost"},
        {"VelmoraStockAgent", "WatchCodes"},  {"VelmoraStockAgentApp", "UiTheme"},
        {"VelmoraStockAgentApp", "LastSection"}, {"VelmoraStockAgentApp", "RememberUser"},
    };
    return keys;
}

// A few kilobytes, non-ASCII included, so that a write takes long enough
// to be interrupted in the middle.
inline std::string Value(int run, int round, size_t key)
{
    std::string value = "r" + std::to_string(run) + "g" + std::to_string(round) + "k" + std::to_string(key) + ":";
    for (int i = 0; i < 40; ++i)
        value += "浦发银行,sh600000,";
    return value;
}

} // namespace IniCrashPlan
