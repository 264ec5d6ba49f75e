#include "api/SecurityCode.h"
#include "market/StockCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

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

TEST(SecurityCode, CanonicalFormOfACode)
{
    const std::pair<const char*, const char*> cases[] = {
        {"600000", "sh600000"},   {"SH600000", "sh600000"}, {"sh600000", "sh600000"},
        {"sz600000", "sh600000"}, {"688981", "sh688981"},   {"510300", "sh510300"},
        {"000001", "sz000001"},   {"Sz300905", "sz300905"}, {"159915", "sz159915"},
        {"161725", "sz161725"},   {"184801", "sz184801"},   {"830799", "bj830799"},
        {"BJ430047", "bj430047"}, {"sh830799", "bj830799"},
        // No board: no canonical form, so such a code only equals itself.
        {"170001", ""}, {"900901", ""}, {"hk600000", ""}, {"60000", ""}, {"6000000", ""},
        {"sh60000a", ""}, {" 600000", ""}, {"", ""},
    };
    for (const auto& [code, canonical] : cases)
        EXPECT_EQ(Canonical(code), canonical) << code;
}

// The terminal compares codes as the simulator's counter and engine read
// them: every prefix (or none, or a foreign one) before every leading pair
// of digits gets the same canonical form from both, or none from both.
TEST(SecurityCode, CanonicalFormAgreesWithTheSimulator)
{
    const char* const prefixes[] = {"", "sh", "SH", "sZ", "bj", "Bj", "hk", "s"};
    for (const char* prefix : prefixes) {
        for (int lead = 0; lead < 100; ++lead) {
            char digits[7];
            std::snprintf(digits, sizeof digits, "%02d1234", lead);
            const std::string code = std::string(prefix) + digits;
            const std::optional<StockCode> sim = StockCode::Parse(code);
            EXPECT_EQ(Canonical(code), sim ? sim->Canonical() : std::string()) << code;
        }
    }
}
