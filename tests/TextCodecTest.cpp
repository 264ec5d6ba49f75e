#include "platform/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Utf8Validity)
{
    struct Case { std::string bytes; bool valid; };
    const Case cases[] = {
        {"", true},
        {"sh600000", true},
        {"\xE8\xA1\x8C\xE6\x83\x85", true},          // 行情
        {"\xF0\x9F\x98\x80", true},                  // U+1F600
        {"\xD0\xD0\xC7\xE9", false},                 // 行情 in GBK
        {"\xC0\xAF", false},                         // overlong "/"
        {"\xED\xA0\x80", false},                     // a surrogate
        {"\xE8\xA1", false},                         // cut short
        {"\xF4\x90\x80\x80", false},                 // past U+10FFFF
        // Runs of ASCII are checked eight bytes at a time: a sequence
        // right after, inside or across such a run is still checked.
        {"sh600000\xE8\xA1\x8C", true},
        {"sh60000\xE8\xA1\x8C", true},
        {"sh60000\xC0\xAF", false},
        {"sh600000sz000001\xE8\xA1", false},
        {"sh600000s\xD0\xD0sz000001", false},
        {"sh600000sz000001sh601398\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextCodec::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextCodec, GbkRoundTrip)
{
    const std::string utf8 = "\xE8\xA1\x8C\xE6\x83\x85 sh600000";  // 行情 sh600000
    const std::string gbk = TextCodec::Utf8ToGbk(utf8);
    EXPECT_EQ(gbk, "\xD0\xD0\xC7\xE9 sh600000");
    EXPECT_EQ(TextCodec::GbkToUtf8(gbk), utf8);
    EXPECT_EQ(TextCodec::ToUtf8(gbk), utf8);
    EXPECT_EQ(TextCodec::ToUtf8(utf8), utf8);
}

TEST(TextCodec, BrokenGbkKeepsTheRest)
{
    // A lead byte cut off at the end becomes one replacement character.
    EXPECT_EQ(TextCodec::GbkToUtf8("ab\xD0"), "ab\xEF\xBF\xBD");
}

TEST(TextCodec, LowerAsciiTouchesOnlyAsciiCapitals)
{
    struct Case { std::string in; std::string out; };
    const Case cases[] = {
        {"", ""},
        {"SH600000Ab@[`{", "sh600000ab@[`{"},
        {"\xC3\x84" "B", "\xC3\x84" "b"},         // Ä keeps its case
        {"\xD0\xD0\xC7\xE9" "SZ", "\xD0\xD0\xC7\xE9" "sz"}, // GBK bytes pass through
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCodec::LowerAscii(c.in), c.out) << c.in;
        EXPECT_TRUE(TextCodec::EqualsIgnoringAsciiCase(c.in, c.out)) << c.in;
    }
}
