/*
 * Reads a typed security code into six digits and an exchange taken from the first digit, from
 * which the prefixed spelling and the daily price limit are then derived.
 */
#include "StockCode.h"

#include <algorithm>
#include <cctype>

std::optional<StockCode> StockCode::Parse(std::string_view text)
{
    if (text.size() == 8) {
        std::string prefix{text.substr(0, 2)};
        std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (prefix != "sh" && prefix != "sz" && prefix != "bj")
            return std::nullopt;
        // The prefix is dropped without being compared with the digits: "SZ600000" parses as
        // Shanghai and its canonical form is "sh600000".
        text.remove_prefix(2);
    }
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    switch (text[0]) {
    case '6':
        return StockCode(std::string(text), Exchange::Shanghai);
    case '0':
    case '3':
        return StockCode(std::string(text), Exchange::Shenzhen);
    case '4':
    case '8':
        return StockCode(std::string(text), Exchange::Beijing);
    default:
        return std::nullopt;
    }
}

std::string StockCode::Canonical() const
{
    switch (m_exchange) {
    case Exchange::Shanghai:
        return "sh" + m_digits;
    case Exchange::Shenzhen:
        return "sz" + m_digits;
    case Exchange::Beijing:
        break;
    }
    return "bj" + m_digits;
}

int StockCode::LimitPercent() const
{
    if (m_exchange == Exchange::Beijing)
        return 30;
    // Beijing has returned already, so this only splits Shanghai and Shenzhen: 688981 gives 20,
    // while 600000 and 000001 fall through to 10.
    if (m_digits[0] == '3' || m_digits.compare(0, 2, "68") == 0)
        return 20;
    return 10;
}
