#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A security code as users type it: six digits, optionally after an sh, sz
// or bj prefix in any letter case. A written prefix names the exchange
// (sh000001 and sz000001 are two securities); bare digits take the
// exchange they call for. The board follows from the digits, as on the
// real market: 60 Shanghai main board, 68 STAR, 5 Shanghai funds; 00
// Shenzhen main board, 30 ChiNext, 15, 16 and 18 Shenzhen funds; 4 and 8
// Beijing.
class StockCode {
public:
    enum class Exchange { Shanghai, Shenzhen, Beijing };
    enum class Board { Main, ChiNext, Star, Beijing, Fund };

    static std::optional<StockCode> Parse(std::string_view text);

    const std::string& Digits() const { return m_digits; }
    Exchange GetExchange() const { return m_exchange; }
    Board GetBoard() const { return m_board; }
    // The code with its exchange prefix in lower case, e.g. "sh600000".
    std::string Canonical() const;
    // Daily price limit in percent of the previous close: 20 for ChiNext
    // and STAR, 30 for Beijing, 10 for the main boards and funds.
    int LimitPercent() const;
    // The price step in thousandths of a yuan: funds trade in 0.001 yuan,
    // shares in 0.01.
    int64_t TickMills() const;

private:
    // The code bare digits make, with the exchange they call for.
    static std::optional<StockCode> FromDigits(std::string digits);

    StockCode(std::string digits, Exchange exchange, Board board)
        : m_digits(std::move(digits)), m_exchange(exchange), m_board(board)
    {
    }

    std::string m_digits;
    Exchange m_exchange;
    Board m_board;
};
