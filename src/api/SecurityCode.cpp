/*
 * Places a security code on its board by its leading digits and derives its spelling, price
 * decimals and purchase sizes from that. Canonical and PriceDecimals both ask BoardOf first, so a
 * new range of digits starts there. An unrecognised code gets an empty spelling, 2 decimals and
 * lots of 100.
 */
#include "api/SecurityCode.h"

#include <algorithm>

namespace SecurityCode {

namespace {

bool IsPrefix(std::string_view prefix)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const char a = lower(prefix[0]), b = lower(prefix[1]);
    return (a == 's' && (b == 'h' || b == 'z')) || (a == 'b' && b == 'j');
}

} // namespace

Board BoardOf(std::string_view code)
{
    // The length test also guarantees IsPrefix its two characters. The prefix is dropped without
    // being compared with the digits.
    if (code.size() == 8 && IsPrefix(code.substr(0, 2)))
        code.remove_prefix(2);
    if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Board::Unknown;
    switch (code[0]) {
    case '6':
        return code[1] == '8' ? Board::Star : Board::Main;
    case '0':
        return Board::Main;
    case '3':
        return Board::ChiNext;
    case '5':
        return Board::Fund;
    case '1':
        return code[1] == '5' || code[1] == '6' || code[1] == '8' ? Board::Fund : Board::Unknown;
    case '4':
    case '8':
        return Board::Beijing;
    default:
        return Board::Unknown;
    }
}

std::string Canonical(std::string_view code)
{
    if (BoardOf(code) == Board::Unknown)
        return {};
    // A known board means six or eight characters, so the last six are the digits. Only 0, 1 and 3
    // reach the default below.
    const std::string_view digits = code.substr(code.size() - 6);
    switch (digits[0]) {
    case '6':
    case '5':
        return "sh" + std::string(digits);
    case '4':
    case '8':
        return "bj" + std::string(digits);
    default:
        return "sz" + std::string(digits);
    }
}

int PriceDecimals(std::string_view code)
{
    return BoardOf(code) == Board::Fund ? 3 : 2;
}

LotRule BuyLot(Board board)
{
    switch (board) {
    case Board::Star:
        return {200, 1};
    case Board::Beijing:
        return {100, 1};
    case Board::Main:
    case Board::ChiNext:
    case Board::Fund:
    case Board::Unknown:
        break;
    }
    return {100, 100};
}

} // namespace SecurityCode
