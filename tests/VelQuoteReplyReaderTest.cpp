#include "ui/pages/VelQuoteReplyReader.h"

#include <gtest/gtest.h>

// The same bytes from the same address give the last reading itself,
// unread and marked the same; other bytes, or the same from another
// address, are read afresh, down to one byte of a long reply's last item;
// bytes that are no quote reply give nothing, nor do they count as the last
// reading.
TEST(VelQuoteReplyReader, ReadsOnlyBytesThatChanged)
{
    const std::string here = "http://127.0.0.1:9730";
    const std::string there = "http://127.0.0.1:9740";
    const std::string ten = R"({"items":[{"code":"sh600000","last":10}]})";
    const std::string eleven = R"({"items":[{"code":"sh600000","last":11},{"code":"sz300905","last":29.8}]})";
    VelQuoteReplyReader reader;

    const VelQuoteReplyReader::Reading first = reader.Read(here, ten);
    ASSERT_TRUE(first.items);
    EXPECT_FALSE(first.same);
    ASSERT_EQ(first.items->size(), 1u);
    EXPECT_EQ((*first.items)[0].last, 10);
    const VelQuoteReplyReader::Reading again = reader.Read(here, ten);
    EXPECT_TRUE(again.same);
    EXPECT_EQ(again.items, first.items);
    EXPECT_FALSE(reader.Read(there, ten).same);

    const VelQuoteReplyReader::Reading moved = reader.Read(there, eleven);
    ASSERT_TRUE(moved.items);
    EXPECT_FALSE(moved.same);
    ASSERT_EQ(moved.items->size(), 2u);
    EXPECT_EQ((*moved.items)[1].code, "sz300905");
    EXPECT_EQ((*first.items)[0].last, 10) << "a reading handed out stays as it was";

    // Two replies of 2000 items alike in length and in all but the last
    // price's last digit.
    std::string many = R"({"items":[)";
    for (int i = 0; i < 2000; ++i)
        many += R"({"code":"sh)" + std::to_string(600000 + i) + R"(","last":10.01},)";
    std::string lastMoved = many + R"({"code":"sh602000","last":10.02}]})";
    many += R"({"code":"sh602000","last":10.01}]})";
    ASSERT_EQ(lastMoved.size(), many.size());
    EXPECT_FALSE(reader.Read(there, many).same);
    const VelQuoteReplyReader::Reading lastOnly = reader.Read(there, lastMoved);
    ASSERT_TRUE(lastOnly.items);
    EXPECT_FALSE(lastOnly.same);
    ASSERT_EQ(lastOnly.items->size(), 2001u);
    EXPECT_EQ(lastOnly.items->back().last, 10.02);
    EXPECT_TRUE(reader.Read(there, lastMoved).same);

    const VelQuoteReplyReader::Reading broken = reader.Read(there, "<html>busy</html>");
    EXPECT_FALSE(broken.items);
    const VelQuoteReplyReader::Reading after = reader.Read(there, eleven);
    ASSERT_TRUE(after.items);
    EXPECT_FALSE(after.same);
}
