#pragma once

#include <simdjson.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The watchlist peer's rows: one plain record per watched code with the
// numbers of its last quote, read from the engine's reply in one pass, and
// the text of any cell made from them on demand with std::to_chars. The
// cells are those of the terminal's 行情 grid: 代码, 名称, 现价, 涨跌幅,
// 涨跌, 今开, 最高, 最低, 昨收, 总手, 买一, 卖一, 买卖价差, 更新, each with
// the way its value moved.
class WatchlistPeerRows {
public:
    static constexpr int kColumns = 14;

    enum class Move { Flat, Up, Down };

    // A cell as shown: its UTF-8 text and which way it moved.
    struct Cell {
        std::string_view text;
        Move move = Move::Flat;
    };

    explicit WatchlistPeerRows(std::vector<std::string> codes);

    // Takes the quotes of a reply into the rows of their codes, in one pass.
    // The body gets simdjson's padding added to its capacity, so it is read
    // where it lies. False when it is no quote reply; one that breaks off
    // midway leaves the rows before the break updated.
    bool Read(std::string& body);

    int Count() const { return static_cast<int>(m_rows.size()); }
    // The cell's text lives in `scratch` (numbers) or in the row (code,
    // name, time) until the next Read.
    Cell At(int row, int column, std::array<char, 32>& scratch) const;

private:
    struct Row {
        std::string code;
        int decimals = 2;
        bool quoted = false;
        std::string name;
        double last = 0, preClose = 0, open = 0, high = 0, low = 0, change = 0, changePct = 0, volume = 0,
               bid1 = 0, ask1 = 0;
        // "HH:mm:ss" of the reply that brought the quote.
        std::array<char, 8> time{};
    };

    // The row of code, looked for first where the last one found leaves off:
    // the engine answers in the order it was asked. -1 for a code not watched.
    int RowOf(std::string_view code);
    bool ReadItem(simdjson::ondemand::object item, const std::array<char, 8>& time);

    std::vector<Row> m_rows;
    std::unordered_map<std::string_view, int> m_index;
    int m_next = 0;
    simdjson::ondemand::parser m_parser;
};
