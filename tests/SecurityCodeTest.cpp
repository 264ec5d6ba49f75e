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
        {"sz000001", Board::Main, 100, 100, 2},    {"000001", Board::Main, 100, 100, 2},
        {"SZ300750", Board::ChiNext, 100, 100, 2}, {"688981", Board::Star, 200, 1, 2},
        {"sH688001", Board::Star, 200, 1, 2},      {"bj830799", Board::Beijing, 100, 1, 2},
        {"430047", Board::Beijing, 100, 1, 2},     {"sh510300", Board::Fund, 100, 100, 3},
        {"sz159915", Board::Fund, 100, 100, 3},    {"161725", Board::Fund, 100, 100, 3},
        {"sz184801", Board::Fund, 100, 100, 3},
        // The exchanges' indices: sh000xxx, sz399xxx, bj899xxx, however written.
        {"sh000001", Board::Index, 100, 100, 2},   {"SH000300", Board::Index, 100, 100, 2},
        {"399001", Board::Index, 100, 100, 2},     {"sZ399006", Board::Index, 100, 100, 2},
        {"899050", Board::Index, 100, 100, 2},     {"BJ899050", Board::Index, 100, 100, 2},
        // The same digits under another exchange are another security, or none.
        {"sz000016", Board::Main, 100, 100, 2},    {"sh399001", Board::Unknown, 100, 100, 2},
        {"sh899050", Board::Unknown, 100, 100, 2},
        // Every range of every board, at its edges.
        {"603999", Board::Main, 100, 100, 2},      {"sh605001", Board::Main, 100, 100, 2},
        {"689009", Board::Star, 200, 1, 2},        {"588000", Board::Fund, 100, 100, 3},
        {"003816", Board::Main, 100, 100, 2},      {"301236", Board::ChiNext, 100, 100, 2},
        {"872925", Board::Beijing, 100, 1, 2},     {"889999", Board::Beijing, 100, 1, 2},
        {"920002", Board::Beijing, 100, 1, 2},     {"bj920002", Board::Beijing, 100, 1, 2},
        // Between and beside the ranges: no code at all.
        {"602000", Board::Unknown, 100, 100, 2},   {"604000", Board::Unknown, 100, 100, 2},
        {"687000", Board::Unknown, 100, 100, 2},   {"690000", Board::Unknown, 100, 100, 2},
        {"004000", Board::Unknown, 100, 100, 2},   {"302000", Board::Unknown, 100, 100, 2},
        {"sh001696", Board::Unknown, 100, 100, 2}, {"440001", Board::Unknown, 100, 100, 2},
        {"840001", Board::Unknown, 100, 100, 2},   {"921001", Board::Unknown, 100, 100, 2},
        {"sz600000", Board::Unknown, 100, 100, 2}, {"bj600000", Board::Unknown, 100, 100, 2},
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

// Bare digits take the prefix they call for; a written prefix, in any
// case, binds, so two spellings are one code only when both end up the same.
TEST(SecurityCode, CanonicalFormOfACode)
{
    const std::pair<const char*, const char*> cases[] = {
        {"600000", "sh600000"},   {"SH600000", "sh600000"}, {"sh600000", "sh600000"},
        {"688981", "sh688981"},   {"sH688981", "sh688981"}, {"510300", "sh510300"},
        {"000001", "sz000001"},   {"Sz300905", "sz300905"}, {"159915", "sz159915"},
        {"161725", "sz161725"},   {"184801", "sz184801"},   {"830799", "bj830799"},
        {"BJ430047", "bj430047"}, {"399001", "sz399001"},   {"899050", "bj899050"},
        // Index and share under one set of digits stay two codes.
        {"sh000001", "sh000001"}, {"SZ000001", "sz000001"}, {"sh000016", "sh000016"},
        {"sz000016", "sz000016"}, {"Sh000905", "sh000905"}, {"sz000905", "sz000905"},
        {"920002", "bj920002"},
        // A prefix the digits do not call for names no security.
        {"sz600000", ""}, {"bj600000", ""}, {"sh830799", ""}, {"bJ300750", ""},
        // No board: no canonical form, so such a code only equals itself.
        {"170001", ""}, {"900901", ""}, {"sh900901", ""}, {"hk600000", ""}, {"60000", ""}, {"6000000", ""},
        {"sh60000a", ""}, {" 600000", ""}, {"", ""},
    };
    for (const auto& [code, canonical] : cases)
        EXPECT_EQ(Canonical(code), canonical) << code;
}

// The terminal reads codes as the simulator's counter and engine read
// them: every prefix (or none, or a foreign one) before every three leading
// digits gets the same canonical form and board from both, or none from both.
TEST(SecurityCode, CodesReadAsTheSimulatorReadsThem)
{
    using Sim = StockCode::Board;
    const auto board = [](Sim b) {
        switch (b) {
        case Sim::Main:
            return Board::Main;
        case Sim::ChiNext:
            return Board::ChiNext;
        case Sim::Star:
            return Board::Star;
        case Sim::Beijing:
            return Board::Beijing;
        case Sim::Fund:
            return Board::Fund;
        case Sim::Index:
            break;
        }
        return Board::Index;
    };
    const char* const prefixes[] = {"", "sh", "SH", "sZ", "bj", "Bj", "hk", "s"};
    for (const char* prefix : prefixes) {
        for (int lead = 0; lead < 1000; ++lead) {
            char digits[7];
            std::snprintf(digits, sizeof digits, "%03d123", lead);
            const std::string code = std::string(prefix) + digits;
            const std::optional<StockCode> sim = StockCode::Parse(code);
            EXPECT_EQ(Canonical(code), sim ? sim->Canonical() : std::string()) << code;
            EXPECT_EQ(BoardOf(code), sim ? board(sim->GetBoard()) : Board::Unknown) << code;
        }
    }
}
