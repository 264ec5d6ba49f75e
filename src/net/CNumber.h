#pragma once

#include <string>
#include <string_view>

// Numbers as the services write and read them: the C library's
// conversions in the "C" locale, whatever locale the process runs in (Qt
// sets the user's locale, whose decimal separator may be a comma).
namespace CNumber {

// strtod in the "C" locale. True and `value` set when at least one
// character was consumed; trailing characters are ignored.
bool ToDouble(const std::string& text, double& value);

// std::from_chars over [first, last), true and `value` set only when it
// reads the whole range. The same value, faster for the plain decimals
// quote replies are made of.
bool ReadWhole(const char* first, const char* last, double& value);

// The plain decimal, [-]digits[.digits] of at most 15 digits, that starts
// at `first`: where it ends, with `value` set to what ReadWhole gives for
// it; null, `value` untouched, when none starts there (a longer or other
// number is no plain decimal). The caller checks what follows it.
const char* ReadDecimal(const char* first, const char* last, double& value);

// strtol in the "C" locale, clamped to the 32-bit range; 0 when the text
// holds no number.
int ToInt(const std::string& text);

// printf "%.<decimals>f" in the "C" locale.
std::string Fixed(double value, int decimals);

// The same text in a buffer of its own, for callers that turn it into
// something else at once and need no string on the heap.
struct FixedChars {
    char buffer[400];
    size_t size = 0;
    std::string_view View() const { return {buffer, size}; }
};
FixedChars FixedText(double value, int decimals);

// The value as Fixed prints it, read back.
double Rounded(double value, int decimals);

} // namespace CNumber
