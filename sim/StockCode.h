#pragma once

#include <optional>
#include <string>
#include <string_view>

// A security code as users type it: six digits, optionally after an sh, sz
// or bj prefix in any letter case. The exchange follows from the digits, as
// on the real market: 6 Shanghai, 0 and 3 Shenzhen, 4 and 8 Beijing.
class StockCode {
public:
    enum class Exchange { Shanghai, Shenzhen, Beijing };

    static std::optional<StockCode> Parse(std::string_view text);

    const std::string& Digits() const { return m_digits; }
    Exchange GetExchange() const { return m_exchange; }
    // The code with its exchange prefix in lower case, e.g. "sh600000".
    std::string Canonical() const;
    // Daily price limit in percent of the previous close: 20 for ChiNext
    // (3xxxxx) and STAR (68xxxx), 30 for Beijing, 10 for the main boards.
    int LimitPercent() const;

private:
    StockCode(std::string digits, Exchange exchange) : m_digits(std::move(digits)), m_exchange(exchange) {}

    std::string m_digits;
    Exchange m_exchange;
};
