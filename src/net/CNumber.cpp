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
