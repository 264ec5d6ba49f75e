#pragma once

#include <string_view>

// What a key of the INI file holds. Every value is text in the file; an
// integer is read from its leading decimal digits and a boolean is an
// integer that is not 0.
enum class IniType { Text, Integer, Boolean };

// One key of the INI file: its section and name, what it holds and the
// value a reader takes when the key is missing, written as the file would
// hold it ("9730", "1").
struct IniKey {
    const char* section;
    const char* name;
    IniType type;
    const char* fallback;

    // Whether (section, key) names this key.
    constexpr bool Is(std::string_view inSection, std::string_view key) const
    {
        return inSection == section && key == name;
    }

    // The fallback of an integer or boolean key as a number.
    constexpr int FallbackNumber() const
    {
        int number = 0;
        for (const char* c = fallback; *c >= '0' && *c <= '9'; ++c)
            number = number * 10 + (*c - '0');
        return number;
    }
};
