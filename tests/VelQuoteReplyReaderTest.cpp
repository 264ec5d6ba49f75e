#include "ui/pages/VelQuoteReplyReader.h"

#include <gtest/gtest.h>

// The same bytes give the last reading itself, unread; other bytes are read
// afresh, and bytes that are no quote reply give nothing, nor do they count
// as the last reading.
TEST(VelQuoteReplyReader, ReadsOnlyBytesThatChanged)
{
    const std::string ten = R"({"items":[{"code":"sh600000","last":10}]})";
    const std::string eleven = R"({"items":[{"code":"sh600000","last":11},{"code":"sz300905","last":29.8}]})";
    VelQuoteReplyReader reader;

    const auto first = reader.Read(ten);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ((*first)[0].last, 10);
    EXPECT_EQ(reader.Read(ten), first);

    const auto second = reader.Read(eleven);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    ASSERT_EQ(second->size(), 2u);
    EXPECT_EQ((*second)[1].code, "sz300905");
    EXPECT_EQ((*first)[0].last, 10) << "a reading handed out stays as it was";

    EXPECT_FALSE(reader.Read("<html>busy</html>"));
    const auto again = reader.Read(eleven);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), 2u);
}
