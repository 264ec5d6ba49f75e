#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Reply bodies of both services: compact JSON with the keys in the order
// they were added. The terminal finds a key at its first occurrence and an
// array only as "key":[ with nothing in between, so the order matters and
// no space may be added. Text that is not UTF-8 is written with U+FFFD.
class JsonReply {
public:
    using Object = nlohmann::ordered_json;

    static std::string Text(const Object& reply);
    // {"ok":false,"msg":...}
    static Object Refused(const std::string& msg);
    // Cents as a number of yuan.
    static double Yuan(int64_t cents) { return static_cast<double>(cents) / 100.0; }
};
