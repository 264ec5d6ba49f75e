#include "api/BuyCapacity.h"
#include "counter/OrderRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace BuyCapacity;

// Figures worked out by hand from the counter's fee rule: each case sits at
// the edge where one more lot is one cent too many, or where the minimum
// commission of 5 yuan decides.
TEST(BuyCapacity, LargestQuantityTheCashPaysFor)
{
    struct Case {
        const char* name;
        const char* code;
        int64_t priceMills;
        int64_t cashCents;
        int64_t qty;
    } cases[] = {
        // 9900 x 10.00 = 99000.00 + 24.75 + 0.99; 10000 shares would need 100026.00.
        {"main board", "sh600000", 10000, 10000000, 9900},
        {"exactly the cost of 9900", "600000", 10000, 9902574, 9900},
        {"a cent short of 9900", "600000", 10000, 9902573, 9800},
        // 100 x 10.00 = 1000.00 + 5.00 (minimum) + 0.01.
        {"the minimum commission", "sz000001", 10000, 100501, 100},
        {"a cent short of one lot", "sz000001", 10000, 100500, 0},
        // STAR: 200 shares and up, one at a time. 201 x 50.00 = 10050.00 + 5.00 + 0.10.
        {"STAR least", "688981", 50000, 1001000, 200},
        {"STAR one share more", "sh688981", 50000, 1005510, 201},
        {"STAR below its least", "688981", 50000, 1000509, 0},
        // Beijing: 100 and up, one at a time.
        {"Beijing", "bj830799", 12340, 200000, 161},
        // A fund at 3.456: 14400 x 3.456 = 49766.40 + 12.44 + 0.50; 14500 would need 50125.03.
        {"fund on the 0.001 grid", "sh510300", 3456, 5000000, 14400},
        // 14400 x 3.456 = 49766.40 + 12.44 commission, and funds pay no transfer fee.
        {"a fund pays the commission alone", "510300", 3456, 4977884, 14400},
        {"a cent short of that", "sz159915", 3456, 4977883, 14300},
        {"never more than one order may carry", "sh600000", 1000, 100000000000, 1000000},
        {"no price", "sh600000", 0, 10000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MaxQuantity(c.code, c.priceMills, c.cashCents), c.qty);
    }
}

// Prices and money no market has (a price of 9e15 once overflowed the cost
// in int64) give no capacity and stay inside the 64-bit range; the largest
// sane ones still work.
TEST(BuyCapacity, AbsurdNumbersStayInRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double price : {9e15, 1e7, -1e7, inf, -inf, nan}) {
        SCOPED_TRACE(price);
        EXPECT_EQ(PriceMills(price), 0);
        EXPECT_EQ(MaxQuantity("sh600000", PriceMills(price), Cents(1e300)), 0);
    }
    EXPECT_EQ(PriceMills(9999999.999), 9999999999);
    EXPECT_EQ(MaxQuantity("sh600000", 9999999999, Cents(1e300)), kMaxOrderQty);
    EXPECT_EQ(MaxQuantity("sh600000", std::numeric_limits<int64_t>::max() / 2, Cents(1e300)), 0);
    EXPECT_EQ(Cents(1e300), 100000000000000000);
    EXPECT_EQ(Cents(-1e300), -100000000000000000);
    EXPECT_EQ(Cents(inf), 0);
    EXPECT_EQ(Cents(nan), 0);
}

TEST(BuyCapacity, CostAndUnits)
{
    using enum SecurityCode::Board;
    EXPECT_EQ(CostCents(Main, 10000, 9900), 9902574);
    EXPECT_EQ(CostCents(Main, 10000, 100), 100501);
    // 0.025 % of 40000.00 is 10.00, above the minimum.
    EXPECT_EQ(CostCents(Star, 10000, 4000), 4000000 + 1000 + 40);
    EXPECT_EQ(CostCents(Fund, 10000, 4000), 4000000 + 1000);
    // Half a cent of amount rounds up: 3 x 1.005 = 3.015.
    EXPECT_EQ(CostCents(Main, 1005, 3), 302 + 500 + 0);
    EXPECT_EQ(PriceMills(9.5), 9500);
    EXPECT_EQ(PriceMills(10.01), 10010);
    EXPECT_EQ(PriceMills(3.456), 3456);
    EXPECT_EQ(Cents(1005.01), 100501);
    EXPECT_EQ(Cents(0.1 + 0.2), 30);
}

// What the terminal works out for a purchase is what velmora-sim's counter
// holds for it, for every board, around the minimum commission and the
// half cents of every fee.
TEST(BuyCapacity, CostAgreesWithTheSimulatorsCounter)
{
    const char* const codes[] = {"sh600000", "sz000001", "sz300750", "sh688981", "bj830799", "sh510300", "sz159915"};
    const int64_t prices[] = {1, 999, 1005, 3456, 10000, 19990, 1488000};
    const int64_t quantities[] = {1, 100, 199, 200, 201, 2000, 19999, 1000000};
    for (const char* code : codes) {
        const auto sim = StockCode::Parse(code);
        ASSERT_TRUE(sim) << code;
        for (const int64_t price : prices) {
            for (const int64_t qty : quantities) {
                EXPECT_EQ(CostCents(SecurityCode::BoardOf(code), price, qty),
                          OrderRules::BuyCost(price, qty, sim->GetBoard()))
                    << code << " " << qty << " at " << price;
            }
        }
    }
}
