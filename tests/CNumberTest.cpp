// Reading numbers whole: the quick reading of plain decimals must give
// exactly what std::from_chars gives, for every text, or the prices a
// reply carries would differ by where they were read.
#include "net/CNumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// What from_chars gives for the whole of text: found, and the value.
bool Reference(const std::string& text, double& value)
{
    const char* last = text.data() + text.size();
    auto result = std::from_chars(text.data(), last, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == last;
}

void ExpectSameAsFromChars(const std::string& text)
{
    double expected = -99;
    const bool found = Reference(text, expected);
    double got = -99;
    ASSERT_EQ(CNumber::ReadWhole(text.data(), text.data() + text.size(), got), found) << '"' << text << '"';
    if (!found) {
        EXPECT_EQ(got, -99) << '"' << text << "\" set a value it did not read";
    } else if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << text;
    } else {
        // Bit for bit: -0 and 0 differ too.
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, &expected, sizeof a);
        std::memcpy(&b, &got, sizeof b);
        EXPECT_EQ(a, b) << '"' << text << "\" read as " << got << ", from_chars " << expected;
    }
}

TEST(CNumber, ReadWholeGivesWhatFromCharsGives)
{
    const char* const texts[] = {
        "0", "-0", "10.5", "-0.25", "007.50", "0.1", "0.3", "9.99", "1234.567", "123456789012345",
        "1234567890123456", "0.000000000000001", "0.0000000000000001", "999999999999999.9",
        "1.", ".5", "-.5", "-", ".", "", "+1", "1e3", "1E-2", "0x1A", "inf", "-inf", "nan", "1..2", "1.2.3",
        "--1", "1-", " 1", "1 ", "12abc", "١٢",
    };
    for (const char* text : texts)
        ExpectSameAsFromChars(text);

    // Decimals of every length up to and past the quick reading's 15
    // digits, from a fixed sequence so that every run reads the same.
    std::uint64_t state = 88172645463325252ULL;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = next() % 4 == 0 ? "-" : "";
        const int whole = 1 + static_cast<int>(next() % 9);
        const int decimals = static_cast<int>(next() % 9);
        for (int d = 0; d < whole; ++d)
            text += static_cast<char>('0' + next() % 10);
        if (decimals > 0) {
            text += '.';
            for (int d = 0; d < decimals; ++d)
                text += static_cast<char>('0' + next() % 10);
        }
        ExpectSameAsFromChars(text);
    }
}

} // namespace
