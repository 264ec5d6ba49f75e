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
        // Spellings of one security: with or without the prefix its digits
        // call for.
        {"600000", "sh600000", 0},
        {"sh600000", "600000", 0},
        {"sz000001,600000", "SH600000", 1},
        {"000001", "SZ000001", 0},
        // A written prefix binds: the index sh000001 is not the bank sz000001.
        {"000001", "sh000001", -1},
        {"sz000001,sh000001", "SH000001", 1},
        {"sh000016,sz000016", "sz000016", 1},
        {"sz000905,sh000905", "Sh000905", 1},
        {"600000", "sz600000", -1},
        {"sz600000", "SZ600000", 0},
        {"sz300905", "300905", 0},
        {"bj830799", "830799", 0},
        {"510300", "sh510300", 0},
        {"159915", "SZ159915", 0},
        // Other codes of the same digits are no spellings of one another.
        {"600000", "600001", -1},
        {"600000", "hk600000", -1},
        {"600000", "60000", -1},
        {"900901", "sh900901", -1},
        {"hk600000", "HK600000", 0},
    };
    for (const Case& c : cases) {
        VelWatchList list;
        list.Load(c.text);
        EXPECT_EQ(list.IndexOf(c.code), c.index) << c.text << " / " << c.code;
        EXPECT_EQ(list.Contains(c.code), c.index >= 0) << c.text << " / " << c.code;
    }
}

TEST(VelWatchList, PiecesAreCutAtEverySeparatorAUserTypes)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"sh601398,sz000858", {"sh601398", "sz000858"}},
        {"  sh601398 \t", {"sh601398"}},
        {"sh601398\r\nsz000858\v\f", {"sh601398", "sz000858"}},
        {"a\xEF\xBC\x8C" "b\xE3\x80\x81" "c;d\xEF\xBC\x9B" "e f\tg\xE3\x80\x80h", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {",,\xEF\xBC\x8C ;", {}},
        {"", {}},
        // Other characters, Chinese ones included, stay in the piece.
        {"\xE4\xB8\xAD" "600000,x", {"\xE4\xB8\xAD" "600000", "x"}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(VelWatchList::Pieces(text), pieces) << text;

    VelWatchList list;
    for (const char* joined : {"sh601398,sz000858", "a b", "a\xE3\x80\x81" "b", ""})
        EXPECT_FALSE(list.Add(joined)) << joined;
    EXPECT_TRUE(list.Empty());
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

// Two spellings of one security in the stored text load as one entry, the
// first spelling kept; the others are gone from the joined text.
TEST(VelWatchList, LoadKeepsTheFirstSpellingOfEachSecurity)
{
    VelWatchList list;
    list.Load("600000,sz000001,SH600000,sh600000,000001,Sz300905,300905,sh000001,SH000001");
    EXPECT_EQ(list.Codes(), (std::vector<std::string>{"600000", "sz000001", "Sz300905", "sh000001"}));
    EXPECT_EQ(list.Joined(), "600000,sz000001,Sz300905,sh000001");
    EXPECT_FALSE(list.Add("sh600000"));
    EXPECT_TRUE(list.Add("sh600001"));
}

// After each removal or move every entry is found at its new index under
// every spelling, and a removed code can be added again.
TEST(VelWatchList, RemoveAndMoveKeepTheLookupInStep)
{
    struct Case {
        const char* op; // "remove", or "move" to `to`
        int index;
        int to;
        bool changed;
        std::vector<std::string> after;
    } cases[] = {
        {"remove", 1, 0, true, {"600000", "sz300905", "sh688981", "830799"}},
        {"remove", 0, 0, true, {"sz000001", "sz300905", "sh688981", "830799"}},
        {"remove", 4, 0, true, {"600000", "sz000001", "sz300905", "sh688981"}},
        {"remove", 5, 0, false, {"600000", "sz000001", "sz300905", "sh688981", "830799"}},
        {"remove", -1, 0, false, {"600000", "sz000001", "sz300905", "sh688981", "830799"}},
        {"move", 3, 0, true, {"sh688981", "600000", "sz000001", "sz300905", "830799"}},
        {"move", 2, 1, true, {"600000", "sz300905", "sz000001", "sh688981", "830799"}},
        {"move", 1, 2, true, {"600000", "sz300905", "sz000001", "sh688981", "830799"}},
        {"move", 0, 4, true, {"sz000001", "sz300905", "sh688981", "830799", "600000"}},
        {"move", 2, 2, false, {"600000", "sz000001", "sz300905", "sh688981", "830799"}},
        {"move", 0, 5, false, {"600000", "sz000001", "sz300905", "sh688981", "830799"}},
        {"move", -1, 0, false, {"600000", "sz000001", "sz300905", "sh688981", "830799"}},
    };
    const std::string stored = "600000,sz000001,sz300905,sh688981,830799";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.index) + " " + std::to_string(c.to));
        VelWatchList list;
        list.Load(stored);
        const bool changed = std::string(c.op) == "remove" ? list.Remove(c.index) : list.Move(c.index, c.to);
        EXPECT_EQ(changed, c.changed);
        ASSERT_EQ(list.Codes(), c.after);
        for (int i = 0; i < list.Size(); ++i) {
            EXPECT_EQ(list.IndexOf(c.after[i]), i);
            EXPECT_EQ(list.IndexOf(VelWatchList::Key(c.after[i])), i);
        }
    }

    VelWatchList list;
    list.Load(stored);
    ASSERT_TRUE(list.Remove(0));
    EXPECT_EQ(list.IndexOf("sh600000"), -1);
    EXPECT_TRUE(list.Add("SH600000"));
    EXPECT_EQ(list.IndexOf("600000"), 4);
    EXPECT_EQ(list.Joined(), "sz000001,sz300905,sh688981,830799,SH600000");
}
