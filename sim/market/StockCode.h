#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A security code as users type it: six digits, optionally after an sh, sz
// or bj prefix in any letter case. A written prefix names the exchange
// (sh000001 and sz000001 are two securities); bare digits take the
// exchange they call for: 6 and 5 Shanghai, 4, 8 and 9 Beijing, the rest
// Shenzhen. A code is one only inside its exchange's ranges, as on the real
// market: Shanghai 600, 601, 603, 605 main board, 688, 689 STAR, 5 funds,
// 000 indices; Shenzhen 000 to 003 main board, 300, 301 ChiNext, 15, 16, 18
// funds, 399 indices; Beijing 43, 83, 87, 88, 920 shares, 899 indices.
class StockCode {
public:
    enum class Exchange { Shanghai, Shenzhen, Beijing };
    enum class Board { Main, ChiNext, Star, Beijing, Fund, Index };

    static std::optional<StockCode> Parse(std::string_view text);

    const std::string& Digits() const { return m_digits; }
    Exchange GetExchange() const { return m_exchange; }
    Board GetBoard() const { return m_board; }
    // The code with its exchange prefix in lower case, e.g. "sh600000".
    std::string Canonical() const;
    bool IsIndex() const { return m_board == Board::Index; }
    // Daily price limit in percent of the previous close: 20 for ChiNext
    // and STAR, 30 for Beijing, 10 for the main boards and funds, none (0)
    // for an index.
    int LimitPercent() const;
    // The price step in thousandths of a yuan: funds trade in 0.001 yuan,
    // shares in 0.01; an index moves in points of 0.01.
    int64_t TickMills() const;

private:

    StockCode(std::string digits, Exchange exchange, Board board)
        : m_digits(std::move(digits)), m_exchange(exchange), m_board(board)
    {
    }

    std::string m_digits;
    Exchange m_exchange;
    Board m_board;
};
