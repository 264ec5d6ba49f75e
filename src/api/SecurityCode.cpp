#include "api/SecurityCode.h"

#include <algorithm>

#include "net/CNumber.h"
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

// The ranges of codes of the three exchanges, by their leading digits.
struct Range {
    std::string_view prefix;
    std::string_view lead;
    Board board;
};

constexpr Range kRanges[] = {
    {"sh", "600", Board::Main},    {"sh", "601", Board::Main},    {"sh", "603", Board::Main},
    {"sh", "605", Board::Main},    {"sh", "688", Board::Star},    {"sh", "689", Board::Star},
    {"sh", "5", Board::Fund},      {"sh", "000", Board::Index},   {"sz", "000", Board::Main},
    {"sz", "001", Board::Main},    {"sz", "002", Board::Main},    {"sz", "003", Board::Main},
    {"sz", "300", Board::ChiNext}, {"sz", "301", Board::ChiNext}, {"sz", "15", Board::Fund},
    {"sz", "16", Board::Fund},     {"sz", "18", Board::Fund},     {"sz", "399", Board::Index},
    {"bj", "43", Board::Beijing},  {"bj", "83", Board::Beijing},  {"bj", "87", Board::Beijing},
    {"bj", "88", Board::Beijing},  {"bj", "920", Board::Beijing}, {"bj", "899", Board::Index},
};

// The prefix bare digits call for.
std::string_view PrefixForDigits(std::string_view digits)
{
    switch (digits[0]) {
    case '6':
    case '5':
        return "sh";
    case '4':
    case '8':
    case '9':
        return "bj";
    default:
        return "sz";
    }
}

// The range of a code with its exchange prefix, or nullptr when it is in none.
const Range* RangeOf(std::string_view prefix, std::string_view digits)
{
    for (const Range& range : kRanges) {
        if (range.prefix == prefix && digits.substr(0, range.lead.size()) == range.lead)
            return &range;
    }
    return nullptr;
}

} // namespace

std::string Canonical(std::string_view code)
{
    const std::string_view digits = DigitsOf(code);
    if (digits.empty())
        return {};
    std::string prefix = ExplicitPrefix(code);
    if (prefix.empty())
        prefix = PrefixForDigits(digits);
    return RangeOf(prefix, digits) ? prefix + std::string(digits) : std::string();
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
    const std::string_view view = canonical;
    return RangeOf(view.substr(0, 2), view.substr(2))->board;
}

int PriceDecimals(std::string_view code)
{
    return BoardOf(code) == Board::Fund ? 3 : 2;
}

std::string PriceText(double price, std::string_view code)
{
    return CNumber::Fixed(price, PriceDecimals(code));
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
