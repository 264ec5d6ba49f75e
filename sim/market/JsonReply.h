#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Reply bodies of both services: compact JSON with the keys in the order
// they were added, each key once per object and every array written as
// "key":[ with nothing in between. That is the form even the oldest
// terminals, which search the raw text for a key's first occurrence, read
// right. Text that is not UTF-8 is written with U+FFFD.
class JsonReply {
public:
    using Object = nlohmann::ordered_json;

    static std::string Text(const Object& reply);
    // {"ok":false,"msg":...}
    static Object Refused(const std::string& msg);
    // Cents as a number of yuan.
    static double Yuan(int64_t cents) { return static_cast<double>(cents) / 100.0; }
    // A price in mills (thousandths of a yuan) as a number of yuan.
    static double Price(int64_t mills) { return static_cast<double>(mills) / 1000.0; }
};
