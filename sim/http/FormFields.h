#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The fields of an application/x-www-form-urlencoded body or a query
// string: "+" is a space, %XX a byte; a malformed escape stays as written.
// When a name comes twice, the first value counts.
class FormFields {
public:
    static FormFields Parse(std::string_view text);
    // The query part of a request target ("/path?a=1").
    static FormFields FromTarget(std::string_view target);

    std::optional<std::string> Get(const std::string& name) const;

private:
    std::map<std::string, std::string> m_fields;
};
