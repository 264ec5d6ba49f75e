#include "net/CNumber.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

namespace CNumber {

// The digits as an integer, exact in a double, divided by a power of ten,
// exact too, is one correctly rounded division: the value from_chars gives.
const char* ReadDecimal(const char* first, const char* last, double& value)
{
    constexpr int kMaxDigits = 15;
    static constexpr double kPowersOfTen[kMaxDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    // Unsigned, so that a run of digits too long to be read here wraps
    // round harmlessly before it is turned away.
    unsigned long long digits = 0;
    const char* const wholeStart = p;
    for (; p != last && static_cast<unsigned>(*p - '0') < 10; ++p)
        digits = digits * 10 + (*p - '0');
    const long wholeDigits = p - wholeStart;
    long decimals = 0;
    if (p != last && *p == '.' && wholeDigits > 0) {
        const char* const fractionStart = ++p;
        for (; p != last && static_cast<unsigned>(*p - '0') < 10; ++p)
            digits = digits * 10 + (*p - '0');
        decimals = p - fractionStart;
        if (decimals == 0)
            return nullptr;
    }
    // Up to 15 digits the integer is exact, in a double too.
    if (wholeDigits == 0 || wholeDigits + decimals > kMaxDigits)
        return nullptr;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return p;
}

bool ReadWhole(const char* first, const char* last, double& value)
{
    double plain = 0;
    if (ReadDecimal(first, last, plain) == last) {
        value = plain;
        return true;
    }
    double read = 0;
    auto result = std::from_chars(first, last, read);
    if (first == last || result.ec != std::errc() || result.ptr != last)
        return false;
    value = read;
    return true;
}

bool ToDouble(const std::string& text, double& value)
{
    // A plain number read whole by from_chars is read the same by strtod,
    // only faster; anything else (white space, a sign of +, hex, trailing
    // text) goes the long way.
    if (ReadWhole(text.data(), text.data() + text.size(), value))
        return true;
    char* end = nullptr;
    double parsed = strtod_l(text.c_str(), &end, CLocale());
    if (end == text.c_str())
        return false;
    value = parsed;
    return true;
}

int ToInt(const std::string& text)
{
    long parsed = strtol_l(text.c_str(), nullptr, 10, CLocale());
    if (parsed > INT_MAX)
        return INT_MAX;
    if (parsed < INT_MIN)
        return INT_MIN;
    return static_cast<int>(parsed);
}

FixedChars FixedText(double value, int decimals)
{
    FixedChars chars;
    auto result = std::to_chars(chars.buffer, chars.buffer + sizeof chars.buffer, value, std::chars_format::fixed,
                                decimals);
    chars.size = static_cast<size_t>(result.ptr - chars.buffer);
    return chars;
}

std::string Fixed(double value, int decimals)
{
    return std::string(FixedText(value, decimals).View());
}

double Rounded(double value, int decimals)
{
    // What to_chars writes, from_chars reads back whole, nan and inf too.
    const FixedChars chars = FixedText(value, decimals);
    double shown = 0;
    std::from_chars(chars.buffer, chars.buffer + chars.size, shown);
    return shown;
}

} // namespace CNumber
