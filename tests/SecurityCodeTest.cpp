#include "api/SecurityCode.h"

#include <gtest/gtest.h>

using namespace SecurityCode;

TEST(SecurityCode, BoardLotAndPriceDecimalsOfACode)
{
    struct Case {
        const char* code;
        Board board;
        int least, step, decimals;
    } cases[] = {
        {"600000", Board::Main, 100, 100, 2},      {"sh601318", Board::Main, 100, 100, 2},
        {"sz000001", Board::Main, 100, 100, 2},    {"SZ300750", Board::ChiNext, 100, 100, 2},
        {"688981", Board::Star, 200, 1, 2},        {"sH688001", Board::Star, 200, 1, 2},
        {"bj830799", Board::Beijing, 100, 1, 2},   {"430047", Board::Beijing, 100, 1, 2},
        {"sh510300", Board::Fund, 100, 100, 3},    {"sz159915", Board::Fund, 100, 100, 3},
        {"161725", Board::Fund, 100, 100, 3},      {"sz184801", Board::Fund, 100, 100, 3},
        // Codes the counter does not know trade, if at all, as shares do.
        {"sz170001", Board::Unknown, 100, 100, 2}, {"900901", Board::Unknown, 100, 100, 2},
        {"hk600000", Board::Unknown, 100, 100, 2}, {"60000", Board::Unknown, 100, 100, 2},
        {"51030a", Board::Unknown, 100, 100, 2},   {"", Board::Unknown, 100, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BoardOf(c.code), c.board);
        const LotRule lot = BuyLot(BoardOf(c.code));
        EXPECT_EQ(lot.least, c.least);
        EXPECT_EQ(lot.step, c.step);
        EXPECT_EQ(PriceDecimals(c.code), c.decimals);
    }
}

TEST(SecurityCode, CanonicalForm)
{
    struct Case {
        const char* code;
        const char* canonical;
    } cases[] = {
        {"600000", "sh600000"},   {"SH600000", "sh600000"}, {"sh688981", "sh688981"}, {"510300", "sh510300"},
        {"000001", "sz000001"},   {"Sz300750", "sz300750"}, {"159915", "sz159915"},   {"830799", "bj830799"},
        {"BJ430047", "bj430047"}, {"900901", ""},           {"hk600000", ""},         {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Canonical(c.code), c.canonical) << c.code;
}
