/*
 * Turns the engine's reply into a fixed array of rows, and a row into cell texts. Construction
 * settles the order of the rows and their index; Read then walks a reply once, with ReadItem
 * collecting an item's members and RowOf finding the row they belong to. Numbers are kept as
 * doubles and formatted when At is asked for a cell, and trends are judged on the printed digits.
 * Read and RowOf share m_next, the row expected next, which Read sets back to 0 for a new reply.
 */
#include "WatchlistPeerRows.h"

#include "api/SecurityCode.h"

#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

using Move = WatchlistPeerRows::Move;
using Chars = std::array<char, 32>;

// No A-share price comes near ten million yuan: a larger one is taken as
// absent, and shows "--".
constexpr double kMaxPrice = 1e7;
constexpr std::string_view kAbsent = "--";

// Last to Ask1 must stay together and in this order: ReadItem uses a field's distance from Last as
// its place in the array of values, PreClose at 1 and Ask1 at 9.
enum class Field { Code, Name, Last, PreClose, Open, High, Low, Change, ChangePct, Volume, Bid1, Ask1, Other };

// The field a key names, told apart by its length first: a row has over
// thirty members, and all but twelve are skipped.
Field FieldOf(std::string_view key)
{
    switch (key.size()) {
    case 3:
        return key == "low" ? Field::Low : Field::Other;
    case 4:
        if (key == "code")
            return Field::Code;
        if (key == "name")
            return Field::Name;
        if (key == "last")
            return Field::Last;
        if (key == "open")
            return Field::Open;
        if (key == "high")
            return Field::High;
        if (key == "bid1")
            return Field::Bid1;
        return key == "ask1" ? Field::Ask1 : Field::Other;
    case 6:
        if (key == "change")
            return Field::Change;
        return key == "volume" ? Field::Volume : Field::Other;
    case 9:
        return key == "pre_close" ? Field::PreClose : Field::Other;
    case 10:
        return key == "change_pct" ? Field::ChangePct : Field::Other;
    default:
        return Field::Other;
    }
}

// "%.<decimals>f" into chars; "--" for an absent value.
std::string_view Fixed(double value, int decimals, char* chars)
{
    if (std::isnan(value))
        return kAbsent;
    // The limit of 30 leaves room in a Chars of 32 for what Signed adds, a sign before and "%"
    // after: 1 + 30 + 1.
    const auto end = std::to_chars(chars, chars + 30, value, std::chars_format::fixed, decimals).ptr;
    return {chars, static_cast<size_t>(end - chars)};
}

// "%+.<decimals>f", then `suffix`.
std::string_view Signed(double value, int decimals, char* chars, std::string_view suffix = {})
{
    if (std::isnan(value))
        return kAbsent;
    size_t size = 0;
    // to_chars writes a minus itself but no plus. signbit also catches negative zero, which would
    // otherwise come out as "+-0.00".
    if (!std::signbit(value))
        chars[size++] = '+';
    size += Fixed(value, decimals, chars + size).size();
    std::copy(suffix.begin(), suffix.end(), chars + size);
    return {chars, size + suffix.size()};
}

// The sign of a change as printed: "+0.00" and "-0.00" are no change.
Move SignOf(double change, int decimals)
{
    // With two decimals 0.004 prints "0.00" and is flat, while -0.006 prints "-0.01" and is down.
    // An absent value prints "--", has no digit and is flat too.
    Chars chars;
    const std::string_view text = Fixed(change, decimals, chars.data());
    for (const char c : text) {
        if (c >= '1' && c <= '9')
            return text[0] == '-' ? Move::Down : Move::Up;
    }
    return Move::Flat;
}

// A price against the previous close, both as printed; flat when either is
// missing (not above 0). Printed prices have the same decimals, so the
// longer text is the larger number, and texts of one length compare as
// their characters do.
Move Against(double price, double close, int decimals)
{
    // Written as negations so that NaN, for which every such comparison is false, also ends here.
    if (!(price > 0) || !(close > 0))
        return Move::Flat;
    Chars a;
    Chars b;
    const std::string_view p = Fixed(price, decimals, a.data());
    const std::string_view c = Fixed(close, decimals, b.data());
    // "9.99" against "10.00": four characters against five, so the price is lower, though '9'
    // sorts after '1'.
    const int order = p.size() != c.size() ? (p.size() < c.size() ? -1 : 1) : p.compare(c);
    return order > 0 ? Move::Up : order < 0 ? Move::Down : Move::Flat;
}

double Price(double value)
{
    // NaN is the mark of an absent value that Fixed and Signed look for; a NaN passed in fails the
    // comparison and stays NaN.
    return value <= kMaxPrice ? value : std::nan("");
}

} // namespace

WatchlistPeerRows::WatchlistPeerRows(std::vector<std::string> codes)
{
    m_rows.reserve(codes.size());
    for (std::string& code : codes) {
        Row row;
        row.decimals = SecurityCode::PriceDecimals(code);
        row.code = std::move(code);
        m_rows.push_back(std::move(row));
    }
    // The rows stay where they are from here on, so their codes can key the
    // index.
    for (int i = 0; i < Count(); ++i)
        m_index.emplace(m_rows[i].code, i);
}

int WatchlistPeerRows::RowOf(std::string_view code)
{
    // A reply in the order of the rows is matched by one comparison per item, without the index.
    // After a jump the guess follows: a code found at row 9 makes row 10 the next one tried. An
    // unknown code leaves the guess as it was.
    int row = -1;
    if (m_next < Count() && m_rows[m_next].code == code) {
        row = m_next;
    } else {
        const auto found = m_index.find(code);
        if (found == m_index.end())
            return -1;
        row = found->second;
    }
    m_next = row + 1;
    return row;
}

bool WatchlistPeerRows::Read(std::string& body)
{
    const size_t size = body.size();
    // simdjson may read past the end of the text, so the string needs spare capacity behind it.
    // Its size, and so the JSON, stays the same; a body that already has the room is not
    // reallocated.
    if (body.capacity() < size + simdjson::SIMDJSON_PADDING)
        body.reserve(size + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc;
    // get returns an error code, so true means failure here and in the calls below. The parser
    // reads on demand, straight from body, which must stay unchanged until the loop is done.
    if (m_parser.iterate(simdjson::padded_string_view(body.data(), size, body.capacity())).get(doc))
        return false;
    simdjson::ondemand::array items;
    if (doc["items"].get_array().get(items))
        return false;
    const QByteArray now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    // Exactly the eight characters of "HH:mm:ss", without a terminating zero. All rows of a reply
    // share this one time.
    std::array<char, 8> time{};
    std::memcpy(time.data(), now.constData(), std::min<size_t>(time.size(), now.size()));
    m_next = 0;
    for (auto item : items) {
        simdjson::ondemand::object object;
        // Rows read before a failing item keep their new values; nothing is rolled back.
        if (item.get_object().get(object) || !ReadItem(object, time))
            return false;
    }
    return true;
}

bool WatchlistPeerRows::ReadItem(simdjson::ondemand::object item, const std::array<char, 8>& time)
{
    // The code may come after the numbers, so they are held until it is known.
    std::string_view code;
    std::string_view name;
    double values[10] = {};
    for (auto member : item) {
        std::string_view key;
        if (member.unescaped_key().get(key))
            return false;
        const Field field = FieldOf(key);
        if (field == Field::Other)
            continue;
        auto value = member.value();
        if (field == Field::Code || field == Field::Name) {
            std::string_view text;
            if (value.get_string().get(text))
                continue;
            (field == Field::Code ? code : name) = text;
            continue;
        }
        double number = 0;
        // A number that is null or of another type counts as 0, the same as a missing member.
        if (value.get_double().get(number))
            number = 0;
        values[static_cast<int>(field) - static_cast<int>(Field::Last)] = number;
    }
    const int index = RowOf(code);
    // An item for a code outside the watchlist is skipped and does not fail the reply.
    if (index < 0)
        return true;
    Row& row = m_rows[index];
    row.quoted = true;
    if (row.name != name)
        row.name = name;
    row.last = Price(values[0]);
    row.preClose = Price(values[1]);
    row.open = Price(values[2]);
    row.high = Price(values[3]);
    row.low = Price(values[4]);
    row.change = values[5];
    row.changePct = values[6];
    row.volume = values[7];
    row.bid1 = Price(values[8]);
    row.ask1 = Price(values[9]);
    row.time = time;
    return true;
}

// Number columns are formatted into scratch, so a cell's text is to be used before scratch is
// filled again. The column numbers are the table's order from left to right.
WatchlistPeerRows::Cell WatchlistPeerRows::At(int row, int column, Chars& scratch) const
{
    const Row& r = m_rows[row];
    if (column == 0)
        return {r.code};
    // Until its first quote a row shows its code alone.
    if (!r.quoted)
        return {};
    const int d = r.decimals;
    char* chars = scratch.data();
    switch (column) {
    case 1:
        return {r.name};
    case 2:
        // Last, percentage and change all take their trend from the change, so the three agree
        // even when the percentage rounds to "+0.00%".
        return {Fixed(r.last, d, chars), SignOf(r.change, d)};
    case 3:
        return {Signed(r.changePct, 2, chars, "%"), SignOf(r.change, d)};
    case 4:
        return {Signed(r.change, d, chars), SignOf(r.change, d)};
    case 5:
        return {Fixed(r.open, d, chars), Against(r.open, r.preClose, d)};
    case 6:
        return {Fixed(r.high, d, chars), Against(r.high, r.preClose, d)};
    case 7:
        return {Fixed(r.low, d, chars), Against(r.low, r.preClose, d)};
    case 8:
        return {Fixed(r.preClose, d, chars)};
    case 9:
        return {Fixed(r.volume, 0, chars)};
    case 10:
        return {Fixed(r.bid1, d, chars), Against(r.bid1, r.preClose, d)};
    case 11:
        return {Fixed(r.ask1, d, chars), Against(r.ask1, r.preClose, d)};
    case 12:
        // The spread needs both sides: 10.01 and 10.03 give "0.02", while a side that is 0 or NaN
        // gives "--".
        return {r.bid1 > 0 && r.ask1 > 0 ? Fixed(r.ask1 - r.bid1, d, chars) : kAbsent};
    case 13:
        return {std::string_view(r.time.data(), r.time.size())};
    default:
        return {};
    }
}
