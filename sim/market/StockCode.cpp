#include "StockCode.h"

#include <algorithm>
#include <cctype>

std::optional<StockCode> StockCode::Parse(std::string_view text)
{
    std::optional<Exchange> written;
    if (text.size() == 8) {
        std::string prefix{text.substr(0, 2)};
        std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (prefix == "sh")
            written = Exchange::Shanghai;
        else if (prefix == "sz")
            written = Exchange::Shenzhen;
        else if (prefix == "bj")
            written = Exchange::Beijing;
        else
            return std::nullopt;
        text.remove_prefix(2);
    }
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::optional<StockCode> code = FromDigits(std::string(text));
    // A written prefix binds: sh000001 and sz000001 are two securities.
    if (code && written)
        code->m_exchange = *written;
    return code;
}

std::optional<StockCode> StockCode::FromDigits(std::string digits)
{
    switch (digits[0]) {
    case '6':
        return StockCode(digits, Exchange::Shanghai, digits[1] == '8' ? Board::Star : Board::Main);
    case '5':
        return StockCode(digits, Exchange::Shanghai, Board::Fund);
    case '0':
        return StockCode(digits, Exchange::Shenzhen, Board::Main);
    case '3':
        return StockCode(digits, Exchange::Shenzhen, Board::ChiNext);
    case '1':
        if (digits[1] != '5' && digits[1] != '6' && digits[1] != '8')
            return std::nullopt;
        return StockCode(digits, Exchange::Shenzhen, Board::Fund);
    case '4':
    case '8':
        return StockCode(digits, Exchange::Beijing, Board::Beijing);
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
    switch (m_board) {
    case Board::ChiNext:
    case Board::Star:
        return 20;
    case Board::Beijing:
        return 30;
    case Board::Main:
    case Board::Fund:
        break;
    }
    return 10;
}

int64_t StockCode::TickMills() const
{
    return m_board == Board::Fund ? 1 : 10;
}
