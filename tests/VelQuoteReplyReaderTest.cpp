#include "ui/pages/VelQuoteReplyReader.h"

#include <gtest/gtest.h>

// The same bytes from the same address give the last reading itself,
// unread and marked the same; other bytes, or the same from another
// address, are read afresh; bytes that are no quote reply give nothing, nor
// do they count as the last reading.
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

    const VelQuoteReplyReader::Reading broken = reader.Read(there, "<html>busy</html>");
    EXPECT_FALSE(broken.items);
    const VelQuoteReplyReader::Reading after = reader.Read(there, eleven);
    ASSERT_TRUE(after.items);
    EXPECT_FALSE(after.same);
}
