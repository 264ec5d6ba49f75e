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

std::string Fixed(double value, int decimals)
{
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

} // namespace CNumber
