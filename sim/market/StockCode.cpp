/*
 * Turns typed text into a checked security code and derives its trading rules from the board.
 * Parse settles the exchange first, from the prefix or else the first digit, and then looks for a
 * matching range, which supplies the board. The price limit and the tick follow from that board
 * alone, so a new range needs only a table row unless it brings a new board.
 */
#include "StockCode.h"

#include <algorithm>
#include <cctype>

namespace {

using Exchange = StockCode::Exchange;
using Board = StockCode::Board;

// The ranges of codes of the three exchanges, by their leading digits.
struct Range {
    Exchange exchange;
    std::string_view lead;
    Board board;
};

// Leading digits mean something only together with the exchange: 000 is an index in Shanghai and a
// main board share in Shenzhen. Within one exchange no entry is the start of another, so at most
// one row matches and the order of rows does not matter.
constexpr Range kRanges[] = {
    {Exchange::Shanghai, "600", Board::Main},     {Exchange::Shanghai, "601", Board::Main},
    {Exchange::Shanghai, "603", Board::Main},     {Exchange::Shanghai, "605", Board::Main},
    {Exchange::Shanghai, "688", Board::Star},     {Exchange::Shanghai, "689", Board::Star},
    {Exchange::Shanghai, "5", Board::Fund},       {Exchange::Shanghai, "000", Board::Index},
    {Exchange::Shenzhen, "000", Board::Main},     {Exchange::Shenzhen, "001", Board::Main},
    {Exchange::Shenzhen, "002", Board::Main},     {Exchange::Shenzhen, "003", Board::Main},
    {Exchange::Shenzhen, "300", Board::ChiNext},  {Exchange::Shenzhen, "301", Board::ChiNext},
    {Exchange::Shenzhen, "15", Board::Fund},      {Exchange::Shenzhen, "16", Board::Fund},
    {Exchange::Shenzhen, "18", Board::Fund},      {Exchange::Shenzhen, "399", Board::Index},
    {Exchange::Beijing, "43", Board::Beijing},    {Exchange::Beijing, "83", Board::Beijing},
    {Exchange::Beijing, "87", Board::Beijing},    {Exchange::Beijing, "88", Board::Beijing},
    {Exchange::Beijing, "920", Board::Beijing},   {Exchange::Beijing, "899", Board::Index},
};

// The exchange bare digits call for.
Exchange ExchangeOfDigits(std::string_view digits)
{
    // Reads the first character unchecked, so the text must not be empty.
    switch (digits[0]) {
    case '6':
    case '5':
        return Exchange::Shanghai;
    case '4':
    case '8':
    case '9':
        return Exchange::Beijing;
    default:
        return Exchange::Shenzhen;
    }
}

} // namespace

std::optional<StockCode> StockCode::Parse(std::string_view text)
{
    std::optional<Exchange> written;
    // Only eight characters can hold a prefix and six digits. An unknown prefix is refused here
    // rather than falling back to the digits.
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
    // value_or evaluates its argument even when a prefix was written, so the length check above
    // has to come first. Bare 000001 becomes the Shenzhen share, while sh000001 keeps Shanghai and
    // becomes an index.
    const Exchange exchange = written.value_or(ExchangeOfDigits(text));
    for (const Range& range : kRanges) {
        if (range.exchange == exchange && text.substr(0, range.lead.size()) == range.lead)
            return StockCode(std::string(text), exchange, range.board);
    }
    // Six digits outside the exchange's ranges are no code: sz600000 ends here, although sh600000
    // is valid.
    return std::nullopt;
}
// Parsing this text again gives an equal code, since the prefix fixes the exchange; this makes it
// fit to serve as a map key.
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
    case Board::Index:
        return 0;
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
