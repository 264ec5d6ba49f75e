#include "ui/pages/VelWatchList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list of `count` distinct codes in mixed letter case, and each code in
// the other case: the two spellings of entry i are the same code as entry i
// and no other.
struct Spellings {
    std::vector<std::string> stored;
    std::vector<std::string> flipped;
};

Spellings MixedCaseCodes(int count)
{
    Spellings s;
    for (int i = 0; i < count; ++i) {
        std::string code = (i % 2 ? "sh" : "SZ") + std::to_string(600000 + i);
        if (i % 3 == 0)
            code += "Ab";
        std::string other = code;
        for (char& c : other)
            c = (c >= 'a' && c <= 'z') ? char(c - 32) : (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        s.stored.push_back(code);
        s.flipped.push_back(other);
    }
    return s;
}

} // namespace

TEST(VelWatchList, FindsEachEntryByAnySpellingOfItsCode)
{
    struct Case {
        const char* text;
        const char* code;
        int index;
    } cases[] = {
        {"sh600000,sz300905", "sz300905", 1},
        {"sh600000,sz300905", "SZ300905", 1},
        {"Sh600000", "sH600000", 0},
        {"sh600000", "sh60000", -1},
        {"sh600000", "sh600000 ", -1},
        {"sh600000", "", -1},
        {"", "sh600000", -1},
        // Letters outside ASCII keep their case: Ä (C3 84) is not ä (C3 A4).
        {"\xC3\x84" "600000", "\xC3\xA4" "600000", -1},
        {"\xC3\x84" "600000", "\xC3\x84" "600000", 0},
        // A repeat in another case is dropped, so the first spelling is found.
        {"sz300905,SH600000,sh600000", "sh600000", 1},
    };
    for (const Case& c : cases) {
        VelWatchList list;
        list.Load(c.text);
        EXPECT_EQ(list.IndexOf(c.code), c.index) << c.text << " / " << c.code;
        EXPECT_EQ(list.Contains(c.code), c.index >= 0) << c.text << " / " << c.code;
    }
}

TEST(VelWatchList, LookupStaysInStepThroughLoadAndAdd)
{
    const Spellings codes = MixedCaseCodes(3000);
    VelWatchList list;
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += codes.stored[i] + ",";
    list.Load(text);
    for (int i = 2000; i < 3000; ++i)
        ASSERT_TRUE(list.Add(codes.stored[i])) << i;
    ASSERT_EQ(list.Size(), 3000);

    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(list.IndexOf(codes.stored[i]), i);
        ASSERT_EQ(list.IndexOf(codes.flipped[i]), i);
        ASSERT_FALSE(list.Add(codes.flipped[i])) << i;
        ASSERT_EQ(list.Codes()[i], codes.stored[i]);
    }
    EXPECT_EQ(list.Size(), 3000);

    // Loading again forgets every entry that is not in the new text.
    list.Load(codes.flipped[2999] + "," + codes.stored[5]);
    EXPECT_EQ(list.Size(), 2);
    EXPECT_EQ(list.IndexOf(codes.stored[2999]), 0);
    EXPECT_EQ(list.IndexOf(codes.flipped[5]), 1);
    EXPECT_EQ(list.IndexOf(codes.stored[0]), -1);
    EXPECT_TRUE(list.Add(codes.stored[0]));
    EXPECT_EQ(list.IndexOf(codes.flipped[0]), 2);
    EXPECT_EQ(list.Joined(), codes.flipped[2999] + "," + codes.stored[5] + "," + codes.stored[0]);
}
