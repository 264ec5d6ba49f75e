// The notices an order list makes against the one before it.
#include "api/OrderNotices.h"

#include <gtest/gtest.h>

namespace {

using CounterApi::OrderRecord;

// Builds a buy of 100 sh600000 at 10.60 unless told otherwise. The limit price and the fill price
// differ on purpose.
OrderRecord Order(const std::string& id, const std::string& status, const std::string& side = "buy")
{
    OrderRecord o;
    o.order_id = id;
    o.code = "sh600000";
    o.side = side;
    o.price = 10.60;
    o.qty = "100";
    o.status = status;
    // Just a filled order gets an average price, so a notice reading 10.52 proves that the fill
    // price was used, not the order's 10.60.
    o.avg_price = status == "已成" ? 10.52 : 0;
    return o;
}

// Knows one code. The empty string for others stands for a name that was not found.
std::string NameOf(const std::string& code)
{
    return code == "sh600000" ? "浦发银行" : "";
}

TEST(OrderNotices, EachFinalChangeIsToldOnce)
{
    struct Case {
        const char* what;
        std::vector<OrderRecord> before, now;
        std::vector<std::string> notices;
    } cases[] = {
        {"a resting order filled", {Order("1", "已报")}, {Order("1", "已成")},
         {"成交：买入 sh600000 浦发银行 100 股，成交价 10.52"}},
        {"withdrawn", {Order("1", "已报", "SELL")}, {Order("1", "已撤", "SELL")},
         {"已撤单：卖出 sh600000 浦发银行 100 股"}},
        {"a new order placed elsewhere, filled at once", {}, {Order("2", "已成")},
         {"成交：买入 sh600000 浦发银行 100 股，成交价 10.52"}},
        {"rejected", {}, {Order("3", "废单：可用资金不足")}, {"废单：买入 sh600000 浦发银行 100 股，可用资金不足"}},
        {"unchanged", {Order("1", "已成"), Order("2", "已报")}, {Order("1", "已成"), Order("2", "已报")}, {}},
        {"a new resting order", {}, {Order("4", "已报")}, {}},
        {"an order without an id", {}, {Order("", "已成")}, {}},
        {"two at once, in the counter's order", {Order("5", "已报"), Order("6", "已报")},
         {Order("6", "已撤"), Order("5", "已成")},
         {"已撤单：买入 sh600000 浦发银行 100 股", "成交：买入 sh600000 浦发银行 100 股，成交价 10.52"}},
    };
    // Whole vectors are compared, so a missing, extra or misplaced notice fails the case. In the
    // last one 6 comes before 5, as in the new list and not the old.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrderNotices::Changes(c.before, c.now, NameOf), c.notices);
    }
}

TEST(OrderNotices, WithoutANameTheCodeStandsAlone)
{
    OrderRecord other = Order("1", "已成");
    other.code = "sz000001";
    EXPECT_EQ(OrderNotices::Changes({}, {other}, NameOf),
              std::vector<std::string>{"成交：买入 sz000001 100 股，成交价 10.52"});
    // A null lookup must work like one that finds no name: the code is followed directly by the
    // quantity.
    EXPECT_EQ(OrderNotices::Changes({}, {Order("1", "已撤")}, nullptr),
              std::vector<std::string>{"已撤单：买入 sh600000 100 股"});
}

TEST(OrderNotices, AFundsFillPriceKeepsThreeDecimals)
{
    OrderRecord fund = Order("2", "已成");
    fund.code = "sh510300";
    // With two decimals this price would show as 3.91, so the third digit tells the fund's format
    // from a share's.
    fund.avg_price = 3.912;
    EXPECT_EQ(OrderNotices::Changes({}, {fund}, nullptr),
              std::vector<std::string>{"成交：买入 sh510300 100 股，成交价 3.912"});
}

} // namespace
