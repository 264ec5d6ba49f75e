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

bool ToDouble(const std::string& text, double& value)
{
    // A plain number read whole by from_chars is read the same by strtod,
    // only faster; anything else (white space, a sign of +, hex, trailing
    // text) goes the long way.
    const char* last = text.data() + text.size();
    double quickValue = 0;
    auto quick = std::from_chars(text.data(), last, quickValue);
    if (quick.ec == std::errc() && quick.ptr == last && !text.empty()) {
        value = quickValue;
        return true;
    }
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
