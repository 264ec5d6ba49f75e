/*
 * Reads, writes and evaluates one price alert, stored as four comma-separated fields: code, kind
 * key, threshold and state. Parse accepts an entry whole or not at all, and Format writes the same
 * layout back. Met only answers whether the condition holds for the given prices; it does not look
 * at or change the fired state, so that is left to the caller. The table of kinds supplies the
 * stored keys, the displayed words and the choice between a price and a percentage to all of them.
 */
#include "api/PriceAlert.h"

#include "api/SecurityCode.h"
#include "net/CNumber.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

struct KindText {
    PriceAlert::Kind kind;
    const char* key;
    const char* what;
    const char* sign;
    bool percent;
};

// The keys are part of the stored format, so changing one makes entries already saved under it
// unreadable.
constexpr std::array<KindText, 4> kKinds{{
    {PriceAlert::Kind::PriceAtLeast, "price_ge", "价格", "≥", false},
    {PriceAlert::Kind::PriceAtMost, "price_le", "价格", "≤", false},
    {PriceAlert::Kind::RiseAtLeast, "rise_ge", "涨幅", "≥", true},
    {PriceAlert::Kind::FallAtLeast, "fall_ge", "跌幅", "≥", true},
}};

const KindText& TextOf(PriceAlert::Kind kind)
{
    for (const KindText& each : kKinds) {
        if (each.kind == kind)
            return each;
    }
    return kKinds[0];
}

// The pieces are views into the text and must not outlive it. Empty pieces are kept, so "a,,b"
// gives three and a trailing separator adds an empty one, which lets callers check the exact field
// count.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return pieces;
        from = at + 1;
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits, with at most one point between digits ("10", "10.80"); nothing
// else, no sign, no exponent, so that what is stored is what a person
// reads.
std::optional<double> PlainNumber(std::string_view text)
{
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // "10." and ".5" are refused here. A second point ends up in the fraction and fails the digit
    // check below.
    if (whole.empty() || (point != std::string_view::npos && fraction.empty()) || whole.size() > 9)
        return std::nullopt;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!IsDigit(c))
                return std::nullopt;
        }
    }
    double value = 0;
    CNumber::ReadWhole(text.data(), text.data() + text.size(), value);
    return value;
}

// "yyyy-mm-dd hh:mm:ss", digits where the pattern has them.
bool IsTimestamp(std::string_view text)
{
    constexpr std::string_view pattern = "0000-00-00 00:00:00";
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '0' ? !IsDigit(text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

// Scales to a whole number of the smallest units, so that floating-point noise cannot decide a
// comparison: with 2 decimals, 10.8 and 10.799999 both become 1080.
long long OnGrid(double value, int decimals)
{
    return std::llround(value * std::pow(10.0, decimals));
}

// The day's change in percent of the previous close, rise positive.
double ChangePercent(double last, double preClose)
{
    return (last - preClose) / preClose * 100;
}

} // namespace

std::optional<PriceAlert> PriceAlert::Parse(std::string_view entry)
{
    const std::vector<std::string_view> fields = Split(entry, ',');
    if (fields.size() != 4)
        return std::nullopt;
    PriceAlert alert;
    alert.code = SecurityCode::Canonical(fields[0]);
    if (alert.code.empty())
        return std::nullopt;
    const KindText* kind = nullptr;
    for (const KindText& each : kKinds) {
        if (fields[1] == each.key)
            kind = &each;
    }
    if (!kind)
        return std::nullopt;
    alert.kind = kind->kind;
    const std::optional<double> value = PlainNumber(fields[2]);
    // A percentage threshold may be 0, but a price threshold must be above it.
    if (!value || (!kind->percent && *value <= 0))
        return std::nullopt;
    alert.value = *value;

    if (fields[3] == "armed")
        return alert;
    const std::vector<std::string_view> state = Split(fields[3], '@');
    // A fired state looks like "fired@<timestamp>@10.80". Neither the timestamp nor the price can
    // contain "@" or a comma, so both splits are unambiguous.
    if (state.size() != 3 || state[0] != "fired" || !IsTimestamp(state[1]))
        return std::nullopt;
    const std::optional<double> price = PlainNumber(state[2]);
    if (!price)
        return std::nullopt;
    alert.fired = true;
    alert.firedAt = std::string(state[1]);
    alert.firedPrice = *price;
    return alert;
}

std::string PriceAlert::Format() const
{
    // The time and price of firing are written only for a fired alert; an armed one drops them.
    const std::string state = fired ? "fired@" + firedAt + "@" + PriceText(firedPrice) : "armed";
    return code + "," + TextOf(kind).key + "," + ValueText() + "," + state;
}

bool PriceAlert::Met(double last, double preClose) const
{
    // A missing price, NaN or 0, must not count as a low one, or it would satisfy a PriceAtMost
    // alert.
    if (!std::isfinite(last) || last <= 0)
        return false;
    const int decimals = SecurityCode::PriceDecimals(code);
    switch (kind) {
    case Kind::PriceAtLeast:
        return OnGrid(last, decimals) >= OnGrid(value, decimals);
    case Kind::PriceAtMost:
        return OnGrid(last, decimals) <= OnGrid(value, decimals);
    case Kind::RiseAtLeast:
    case Kind::FallAtLeast:
        break;
    }
    // Only the percentage kinds need the previous close, so price alerts still work without it.
    // Here it is the divisor and must be positive.
    if (!std::isfinite(preClose) || preClose <= 0)
        return false;
    const double change = ChangePercent(last, preClose);
    // A fall is negated to compare as a positive size: from 10.00 to 9.50 is -5%, which becomes
    // 500 and meets a threshold of 5.
    return OnGrid(kind == Kind::RiseAtLeast ? change : -change, 2) >= OnGrid(value, 2);
}

std::string PriceAlert::Condition() const
{
    const KindText& text = TextOf(kind);
    return std::string(text.what) + " " + text.sign + " " + ValueText() + (text.percent ? "%" : "");
}

// Meant for prices that Met has accepted, since the percentage branch divides by preClose without
// checking it.
std::string PriceAlert::Notice(const std::string& name, double last, double preClose) const
{
    const KindText& text = TextOf(kind);
    std::string notice = "预警：" + code + (name.empty() ? "" : " " + name) + " ";
    if (!text.percent)
        return notice + "现价 " + PriceText(last) + " " + text.sign + " " + ValueText();
    const double change = ChangePercent(last, preClose);
    return notice + text.what + " " + CNumber::Fixed(kind == Kind::RiseAtLeast ? change : -change, 2) + "% " + text.sign + " "
           + ValueText() + "%";
}

std::string PriceAlert::ValueText() const
{
    // Thresholds are shown and stored through this same text, so a percentage keeps two decimals,
    // matching the precision Met compares at.
    return TextOf(kind).percent ? CNumber::Fixed(value, 2) : PriceText(value);
}

std::string PriceAlert::PriceText(double price) const
{
    return SecurityCode::PriceText(price, code);
}
