#include "api/SecurityCode.h"

#include <algorithm>

#include "platform/TextCodec.h"

namespace SecurityCode {

namespace {

// The exchange prefix written before the digits, in lower case ("sh", "sz"
// or "bj"), or empty when there is none.
std::string ExplicitPrefix(std::string_view code)
{
    if (code.size() != 8)
        return {};
    const std::string prefix = TextCodec::LowerAscii(code.substr(0, 2));
    return prefix == "sh" || prefix == "sz" || prefix == "bj" ? prefix : std::string();
}

// The six digits of a code, or empty when it is not six digits with an
// optional exchange prefix.
std::string_view DigitsOf(std::string_view code)
{
    if (!ExplicitPrefix(code).empty())
        code.remove_prefix(2);
    if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return code;
}

// The board the digits alone name; index ranges need the exchange too.
Board BoardOfDigits(std::string_view digits)
{
    switch (digits[0]) {
    case '6':
        return digits[1] == '8' ? Board::Star : Board::Main;
    case '0':
        return Board::Main;
    case '3':
        return Board::ChiNext;
    case '5':
        return Board::Fund;
    case '1':
        return digits[1] == '5' || digits[1] == '6' || digits[1] == '8' ? Board::Fund : Board::Unknown;
    case '4':
    case '8':
        return Board::Beijing;
    default:
        return Board::Unknown;
    }
}

// The prefix bare digits call for.
const char* PrefixForDigits(std::string_view digits)
{
    switch (digits[0]) {
    case '6':
    case '5':
        return "sh";
    case '4':
    case '8':
        return "bj";
    default:
        return "sz";
    }
}

} // namespace

std::string Canonical(std::string_view code)
{
    const std::string_view digits = DigitsOf(code);
    if (digits.empty() || BoardOfDigits(digits) == Board::Unknown)
        return {};
    const std::string prefix = ExplicitPrefix(code);
    return (prefix.empty() ? std::string(PrefixForDigits(digits)) : prefix) + std::string(digits);
}

bool SameCode(std::string_view a, std::string_view b)
{
    const std::string canonicalA = Canonical(a), canonicalB = Canonical(b);
    if (!canonicalA.empty() || !canonicalB.empty())
        return canonicalA == canonicalB;
    return TextCodec::EqualsIgnoringAsciiCase(a, b);
}

Board BoardOf(std::string_view code)
{
    const std::string canonical = Canonical(code);
    if (canonical.empty())
        return Board::Unknown;
    const std::string_view head = std::string_view(canonical).substr(0, 5);
    if (head == "sh000" || head == "sz399" || head == "bj899")
        return Board::Index;
    return BoardOfDigits(std::string_view(canonical).substr(2));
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
    case Board::Index:
    case Board::Unknown:
        break;
    }
    return {100, 100};
}

} // namespace SecurityCode
