/*
 * Checks how a buyable or sellable quantity is cut into a whole, a half, a third or a quarter that
 * can be ordered. The first test compares single results with a table worked by hand. The second
 * feeds many results into the simulator counter's own order check and expects no objection, so the
 * share rule and the counter's rule cannot drift apart unnoticed.
 */
#include "api/BuyCapacity.h"
#include "api/OrderShare.h"
#include "counter/OrderRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Stands for having no quantity to offer, which differs from a quantity of zero.
constexpr std::optional<int64_t> kNone = std::nullopt;

// Hand-worked shares of 可买 and 可卖 for each kind of lot: whole lots of 100
// (main board, ChiNext, funds), STAR's 200 and up in single shares, and
// Beijing's 100 and up likewise.
TEST(OrderShare, SharesRoundDownToTheBoardsLot)
{
    using enum SecurityCode::Board;
    // Divide first, then fit the lot: 9900 / 4 = 2475 becomes 2400 on the main board, while STAR's
    // 1001 / 2 = 500 stays. A share below the least order is raised to it if the available
    // quantity covers it: 700 / 4 = 175 becomes 200 on STAR. A sale with divisor 1 keeps odd
    // shares, so 37 goes whole but has no half.
    const struct Case {
        const char* name;
        SecurityCode::Board board;
        bool sell;
        int64_t available;
        int divisor;
        std::optional<int64_t> qty;
    } cases[] = {
        {"all of 可买", Main, false, 9900, 1, 9900},
        {"half, whole lots", Main, false, 9900, 2, 4900},
        {"a third", Main, false, 9900, 3, 3300},
        {"a quarter", Main, false, 9900, 4, 2400},
        {"a quarter below one lot takes one lot", Main, false, 300, 4, 100},
        {"one lot is all there is", ChiNext, false, 100, 4, 100},
        {"not one lot to buy", Main, false, 99, 2, kNone},
        {"nothing to buy", Fund, false, 0, 1, kNone},
        {"STAR in single shares", Star, false, 1001, 2, 500},
        {"STAR a third", Star, false, 1000, 3, 333},
        {"STAR below 200 takes 200", Star, false, 700, 4, 200},
        {"STAR not 200 to buy", Star, false, 0, 2, kNone},
        {"Beijing in single shares", Beijing, false, 161, 1, 161},
        {"Beijing half below its least", Beijing, false, 161, 2, 100},
        {"a sale of all keeps the odd shares", Main, true, 1050, 1, 1050},
        {"an odd holding sold whole", Main, true, 37, 1, 37},
        {"half a sale in whole lots", Main, true, 1050, 2, 500},
        {"a quarter of a sale below one lot", Main, true, 350, 4, 100},
        {"an odd holding has no half", Main, true, 37, 2, kNone},
        {"STAR sale of all below 200", Star, true, 150, 1, 150},
        {"STAR half a sale", Star, true, 901, 2, 450},
        {"STAR a quarter of a sale takes 200", Star, true, 250, 4, 200},
        {"STAR a holding below 200 has no half", Star, true, 150, 2, kNone},
        {"nothing to sell", Main, true, 0, 1, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrderShare::Quantity(c.board, c.sell, c.available, c.divisor), c.qty);
    }
}

// Whatever share is asked, velmora-sim's counter takes the quantity: a
// purchase within the cash 可买 was worked out from, a sale within the
// holding and its lot rule (odd shares sold in one order).
TEST(OrderShare, TheCounterTakesEveryShare)
{
    // One code for each board the table above names.
    const char* const codes[] = {"sh600000", "sz300750", "sh688981", "bj830799", "sh510300"};
    const int64_t prices[] = {1000, 10010, 3456, 188880};
    // The smallest cash just covers one lot at the lowest price: 100 x 1000 = 100000, with 500
    // left over.
    const int64_t cashes[] = {100500, 1005510, 5000000, 100000000};
    // The values lie on both sides of 100 and 200, where the least order changes the answer.
    const int64_t holdings[] = {1, 99, 100, 150, 199, 200, 201, 350, 1050, 20001};
    // Shows that the loops did real work, since combinations without a quantity are skipped
    // silently. There are 5 codes x 4 divisors x (16 purchases + 10 sales) = 520 combinations.
    int checked = 0;
    for (const char* code : codes) {
        const auto sim = StockCode::Parse(code);
        ASSERT_TRUE(sim) << code;
        const SecurityCode::Board board = SecurityCode::BoardOf(code);
        OrderContext context;
        // The counter's board comes from its own parser, while the share uses SecurityCode's. A
        // code the two place differently can fail the check below.
        context.board = sim->GetBoard();
        // A tick of 1 and limits from 1 to 1000000 admit all prices used here, so that a refusal
        // points to the quantity, cash or holding.
        context.tick = 1;
        context.limitUp = 1000000;
        context.limitDown = 1;
        for (int divisor = 1; divisor <= 4; ++divisor) {
            for (const int64_t price : prices) {
                for (const int64_t cash : cashes) {
                    const int64_t most = BuyCapacity::MaxQuantity(code, price, cash);
                    const std::optional<int64_t> qty = OrderShare::Quantity(board, false, most, divisor);
                    if (!qty)
                        continue;
                    ++checked;
                    context.cash = cash;
                    const OrderTicket ticket{OrderSide::Buy, PriceType::Limit, price, *qty};
                    EXPECT_EQ(OrderRules::Check(ticket, context), std::nullopt)
                        << code << " 1/" << divisor << " of " << most << " at " << price;
                }
            }
            for (const int64_t held : holdings) {
                const std::optional<int64_t> qty = OrderShare::Quantity(board, true, held, divisor);
                if (!qty)
                    continue;
                ++checked;
                context.availQty = held;
                const OrderTicket ticket{OrderSide::Sell, PriceType::Limit, 1000, *qty};
                EXPECT_EQ(OrderRules::Check(ticket, context), std::nullopt)
                    << code << " 1/" << divisor << " of " << held << " held";
            }
        }
    }
    // Most cases have a quantity to set; the rest leave the field alone.
    EXPECT_GT(checked, 250);
}

} // namespace
