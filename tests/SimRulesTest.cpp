// The counter's rules, fees and matching, on a real database in a temporary
// directory, with the clock set by hand.
#include "AccountStore.h"
#include "Counter.h"
#include "Market.h"
#include "OrderRules.h"
#include "SimClock.h"
#include "StockDay.h"
#include "TradeFees.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Ten o'clock lies half an hour into the morning session and the next day is a Saturday, so tests
// reach the next trading day, Monday, by adding three days.
constexpr int64_t kFriday10am = 1797559200; // 2026-12-18 10:00 in Shanghai
// Shanghai keeps no daylight saving time, so adding whole days leaves the hour at 10:00.
constexpr int64_t kDay = 86400;

// gtest builds a new fixture for each test, so cash, orders and clock start afresh there. Within
// one test the rows of a table share the account, and what one row buys is paid for before the
// next.
class CounterRules : public ::testing::Test {
protected:
    explicit CounterRules(TradingSession::Mode mode = TradingSession::Mode::Exchange)
        : clock(kFriday10am), store(dir.File("sim.db")), market(clock, TradingSession(mode), 42),
          counter(store, market)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(counter.EnsureAccount("trader", "secret-1"));
        token = counter.Login("trader", "secret-1")["token"];
    }

    JsonReply::Object Place(const std::string& code, const std::string& side, const std::string& type,
                            const std::string& price, const std::string& qty)
    {
        return counter.PlaceOrder(OrderForm{"trader", token, code, side, type, price, qty});
    }

    JsonReply::Object Account() { return counter.Account("trader", token); }
    JsonReply::Object Orders() { return counter.Orders("trader", token)["orders"]; }
    // The tests count on the counter listing the newest order first, so index 0 is the one just
    // placed.
    JsonReply::Object LastOrder() { return Orders()[0]; }
    // Rounding is needed because yuan arrive as a double: 0.29 * 100 comes out just under 29, and
    // plain truncation would give 28 cents.
    int64_t Cents(const JsonReply::Object& yuan) { return std::llround(yuan.get<double>() * 100); }
    // Returns a copy, so a test can keep the quotes of one moment and compare them after the clock
    // or the market has moved.
    StockDay Day(const std::string& code) { return market.Snapshot(code)->day; }

    // The session token with its first character changed: never the real one.
    std::string AlteredToken() const
    {
        std::string altered = token;
        // A leading 0 becomes 1 and anything else becomes 0, so the result differs whatever the
        // token was, while its length stays the same.
        altered[0] = altered[0] == '0' ? '1' : '0';
        return altered;
    }

    static std::string Price(int64_t cents)
    {
        char buf[32];
        // Three decimals still name whole cents: 1101 becomes "11.010", which the counter takes as
        // a multiple of 0.01.
        std::snprintf(buf, sizeof buf, "%.3f", cents / 100.0);
        return buf;
    }

    // One second of market: the tick and the matching after it.
    void Tick()
    {
        // The order matters: matching comes last so that resting orders meet the quotes of this
        // very second. The resting-order test relies on it when it compares the ask with the limit
        // after each tick.
        clock.Advance(1);
        market.Tick();
        counter.MatchResting();
    }

    // Members are built in this order and destroyed in reverse. The database file lies in dir, and
    // the market and counter use the clock and store, so each must stay below what it depends on.
    TempDir dir;
    SimClock clock;
    AccountStore store;
    Market market;
    Counter counter;
    std::string token;
};

TEST(OrderRules, RefuseWhatTheMarketWouldRefuse)
{
    // Prices and cash are in cents: limits of 9.00 and 11.00, and 10,000 yuan to spend. 300 shares
    // can be sold now and 200 more were bought today, so 500 are held. Rows that need another
    // state change a copy.
    OrderContext base;
    base.limitUp = 1100;
    base.limitDown = 900;
    base.bid1 = 999;
    base.ask1 = 1001;
    base.cash = 1000000;
    base.availQty = 300;
    base.todayQty = 200;
    // The ticket's values are sell, market, price in cents and quantity. Several rows break two
    // rules and so fix the order of the checks: a price of 0 is also below the lower limit, yet
    // the message is the one about zero. The cash rows include fees: 100 shares at 1000 cost
    // 100000 + 500 commission + 1 transfer = 100501, and a market buy at an ask of 1001 needs
    // 100100 + 500 + 1 = 100601.
    struct Case {
        const char* what;
        OrderTicket order;
        OrderContext context;
        const char* reason; // nullptr: accepted
    } cases[] = {
        {"session closed", {false, true, 0, 100}, [&] { auto c = base; c.sessionOpen = false; return c; }(),
         "当前非交易时段（交易时段 09:30-11:30、13:00-15:00）"},
        {"buy one lot", {false, false, 1000, 100}, base, nullptr},
        {"buy odd lot", {false, false, 1000, 150}, base, "买入数量必须为 100 股的整数倍"},
        {"buy nothing", {false, false, 1000, 0}, base, "委托数量必须大于 0"},
        {"buy too many", {false, false, 1000, 1000100}, base, "单笔委托数量不得超过 1000000 股"},
        {"sell an odd lot whole", {true, false, 1000, 50}, [&] { auto c = base; c.availQty = 50; return c; }(),
         nullptr},
        {"sell part of an odd lot", {true, false, 1000, 50}, base, "卖出数量必须为 100 股的整数倍（零股须一次全部卖出）"},
        {"limit at the upper limit", {false, false, 1100, 100}, base, nullptr},
        {"limit above it", {false, false, 1101, 100}, base, "委托价格超出涨跌停限制（9.00 - 11.00）"},
        {"limit at the lower limit", {true, false, 900, 100}, base, nullptr},
        {"limit below it", {true, false, 899, 100}, base, "委托价格超出涨跌停限制（9.00 - 11.00）"},
        {"limit at zero", {false, false, 0, 100}, base, "限价委托价格必须大于 0"},
        {"market ignores the price", {false, true, 0, 100}, base, nullptr},
        {"cash just enough", {false, false, 1000, 100}, [&] { auto c = base; c.cash = 100501; return c; }(), nullptr},
        {"cash one cent short", {false, false, 1000, 100}, [&] { auto c = base; c.cash = 100500; return c; }(),
         "可用资金不足（需要 1005.01 元，可用 1005.00 元）"},
        {"market buy priced at ask1", {false, true, 0, 100}, [&] { auto c = base; c.cash = 100600; return c; }(),
         "可用资金不足（需要 1006.01 元，可用 1006.00 元）"},
        {"sell what is available", {true, true, 0, 300}, base, nullptr},
        {"sell shares bought today", {true, true, 0, 500}, base,
         "可用股份不足：当日买入的股份下一交易日才能卖出（可用 300 股）"},
        {"sell more than held", {true, true, 0, 600}, base, "可用股份不足（可用 300 股）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reason = OrderRules::Check(c.order, c.context);
        // An accepted order has no reason to compare, so value_or puts a readable word in the
        // failure message instead of reading an empty optional. The dereference in the other
        // branch runs only when that expectation fails.
        if (c.reason)
            EXPECT_EQ(reason.value_or("accepted"), c.reason);
        else
            EXPECT_FALSE(reason) << *reason;
    }
}

TEST(TradeFees, AsOnTheRealMarket)
{
    // Each fee is rounded to a cent by itself and then added up. In the last row 0.025 % gives
    // 30864.197, 0.05 % gives 61728.39 and 0.001 % gives 1234.57, hence 30864, 61728 and 1235.
    struct Case {
        int64_t amount; // cents
        bool sell;
        int64_t commission, stamp, transfer;
    } cases[] = {
        {100000, false, 500, 0, 1},         // 1,000 yuan: the 5 yuan minimum
        {2000000, false, 500, 0, 20},       // 20,000 yuan: 0.025 % is exactly 5 yuan
        {2000400, false, 500, 0, 20},       // 20,004 yuan: 5.001 rounds to 5.00
        {2002000, false, 501, 0, 20},       // 20,020 yuan: 5.005 rounds up
        {10000000, false, 2500, 0, 100},    // 100,000 yuan
        {10000000, true, 2500, 5000, 100},  // a sale adds 0.05 % stamp duty
        {123456789, true, 30864, 61728, 1235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const TradeFees fees = TradeFees::For(c.amount, c.sell);
        EXPECT_EQ(fees.commission, c.commission);
        EXPECT_EQ(fees.stampDuty, c.stamp);
        EXPECT_EQ(fees.transferFee, c.transfer);
        EXPECT_EQ(fees.Total(), c.commission + c.stamp + c.transfer);
    }
}

TEST_F(CounterRules, PriceLimitsFollowTheBoard)
{
    // Codes are accepted in capitals and without an exchange prefix, and the percentage follows
    // from the leading digits.
    struct Case {
        const char* code;
        int percent;
    } cases[] = {{"sh600000", 10}, {"sz000001", 10}, {"sz300905", 20}, {"sh688981", 20}, {"bj830799", 30},
                 {"SZ002594", 10}, {"301234", 20}, {"430047", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StockDay day = Day(c.code);
        // Halves round up on both sides: a previous close of 1005 at 10 % gives 1105.5 and 904.5,
        // so the limits are 1106 and 905.
        const int64_t up = std::llround(day.PreClose() * (100 + c.percent) / 100.0 + 1e-9);
        const int64_t down = std::llround(day.PreClose() * (100 - c.percent) / 100.0 + 1e-9);
        EXPECT_EQ(day.LimitUp(), up);
        EXPECT_EQ(day.LimitDown(), down);

        auto reply = Place(c.code, "buy", "limit", Price(up + 1), "100");
        EXPECT_FALSE(reply["ok"].get<bool>());
        // The message goes on with this stock's own limits, so only its beginning is compared;
        // rfind with position 0 returns 0 exactly when the text starts with the phrase.
        EXPECT_EQ(reply["msg"].get<std::string>().rfind("委托价格超出涨跌停限制", 0), 0u) << reply.dump();
        reply = Place(c.code, "buy", "limit", Price(down - 1), "100");
        EXPECT_FALSE(reply["ok"].get<bool>());
        // At the upper limit a bid always crosses, so it fills at once, at its price.
        reply = Place(c.code, "buy", "limit", Price(up), "100");
        EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        EXPECT_EQ(Cents(LastOrder()["price"]), up);
        EXPECT_EQ(LastOrder()["status"], "已成");
    }
}

TEST_F(CounterRules, SharesBoughtTodaySellOnlyOnTheNextTradingDay)
{
    ASSERT_TRUE(Place("sh600000", "buy", "market", "0", "500")["ok"].get<bool>());
    EXPECT_EQ(Account()["positions"][0]["avail"], 0);

    auto reply = Place("sh600000", "sell", "market", "0", "100");
    EXPECT_FALSE(reply["ok"].get<bool>());
    EXPECT_EQ(reply["msg"], "可用股份不足：当日买入的股份下一交易日才能卖出（可用 0 股）");
    // An order refused by the trading rules is still recorded, with the reason in its status,
    // unlike the malformed forms tested further down.
    EXPECT_EQ(LastOrder()["status"], "废单：可用股份不足：当日买入的股份下一交易日才能卖出（可用 0 股）");

    // Saturday still belongs to Friday's trading day, and the market is shut.
    clock.Set(kFriday10am + kDay);
    EXPECT_EQ(Account()["positions"][0]["avail"], 0);
    // The shares are not available either, but the session is checked first, so its message is the
    // one returned.
    reply = Place("sh600000", "sell", "market", "0", "100");
    EXPECT_EQ(reply["msg"], "当前非交易时段（交易时段 09:30-11:30、13:00-15:00）");

    // On Monday the whole Friday purchase becomes available at once; selling 100 of the 500 then
    // lowers both the holding and the available count to 400.
    clock.Set(kFriday10am + 3 * kDay);
    EXPECT_EQ(Account()["positions"][0]["avail"], 500);
    reply = Place("sh600000", "sell", "market", "0", "100");
    EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(Account()["positions"][0]["qty"], 400);
    EXPECT_EQ(Account()["positions"][0]["avail"], 400);
}

TEST_F(CounterRules, TradingHoursWithExchangeSessions)
{
    // A session includes its first second and excludes its closing time: 09:30:00 trades, 11:30:00
    // and 15:00:00 do not. The orders are all buys, so the rule on shares bought today cannot
    // interfere.
    struct Case {
        int64_t at;
        bool open;
    } cases[] = {
        {kFriday10am - 1800 - 1, false}, // 09:29:59
        {kFriday10am - 1800, true},      // 09:30
        {kFriday10am + 5399, true},      // 11:29:59
        {kFriday10am + 5400, false},     // 11:30
        {kFriday10am + 3 * 3600, true},  // 13:00
        {kFriday10am + 5 * 3600 - 1, true},
        {kFriday10am + 5 * 3600, false}, // 15:00
        {kFriday10am + kDay, false},     // Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        clock.Set(c.at);
        EXPECT_EQ(Place("sh600000", "buy", "market", "0", "100")["ok"].get<bool>(), c.open);
    }
}

TEST_F(CounterRules, CashAndSharesAreChecked)
{
    const int64_t up = Day("sh600519").LimitUp();
    // As many lots as the cash buys at the limit price, fees included, and one more.
    int64_t lots = Counter::kStartingCash / (up * 100);
    // The division ignores fees, so it can only be too high, and the loop steps down to the
    // largest number of lots that fits. With 1000000 cents and a limit of 1000 it starts at 10
    // lots, which cost 1000510 with fees, and stops at 9, which cost 900509.
    while (OrderRules::BuyCost(up, lots * 100) > Counter::kStartingCash)
        --lots;
    auto reply = Place("sh600519", "buy", "limit", Price(up), std::to_string((lots + 1) * 100));
    EXPECT_FALSE(reply["ok"].get<bool>());
    EXPECT_EQ(reply["msg"].get<std::string>().rfind("可用资金不足", 0), 0u) << reply.dump();
    // The refused order before this one must not have held back any cash, or this one, which uses
    // nearly all of it, would fail too.
    reply = Place("sh600519", "buy", "limit", Price(up), std::to_string(lots * 100));
    EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - OrderRules::BuyCost(up, lots * 100));

    reply = Place("sz000001", "sell", "market", "0", "100");
    EXPECT_EQ(reply["msg"], "可用股份不足（可用 0 股）");
    reply = Place("sz00000", "buy", "market", "0", "100");
    EXPECT_EQ(reply["msg"], "证券代码无效");
    // A code that is present but invalid leaves a record with the text as entered; only a missing
    // one leaves none.
    EXPECT_EQ(LastOrder()["code"], "sz00000");
}

TEST_F(CounterRules, MarketOrdersFillAtTheQuoteAndChargeTheFees)
{
    // Read before the order because the fill price is checked against it; neither clock nor market
    // moves in between.
    const StockDay before = Day("sh601318");
    ASSERT_TRUE(Place("sh601318", "buy", "market", "0", "1000")["ok"].get<bool>());
    const int64_t buyAmount = before.Ask1() * 1000;
    const int64_t buyFees = TradeFees::For(buyAmount, false).Total();
    EXPECT_EQ(Cents(LastOrder()["price"]), before.Ask1());
    EXPECT_EQ(Cents(LastOrder()["fee"]), buyFees);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - buyAmount - buyFees);
    // The cost per share is in yuan and includes the buying fees: cents over 1000 shares, then
    // over 100. At an ask of 5000 that would be (5000000 + 1300) / 100000 = 50.013. The tolerance
    // allows for rounding to three decimals.
    EXPECT_NEAR(Account()["positions"][0]["cost"].get<double>(), (buyAmount + buyFees) / 100000.0, 0.0005);

    // The shares can only be sold on the next trading day, and the quotes must be read again since
    // they belong to the new day.
    clock.Set(kFriday10am + 3 * kDay);
    const StockDay monday = Day("sh601318");
    ASSERT_TRUE(Place("sh601318", "sell", "market", "0", "1000")["ok"].get<bool>());
    const int64_t sellAmount = monday.Bid1() * 1000;
    const int64_t sellFees = TradeFees::For(sellAmount, true).Total();
    EXPECT_EQ(Cents(LastOrder()["price"]), monday.Bid1());
    EXPECT_EQ(Cents(LastOrder()["fee"]), sellFees);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - buyAmount - buyFees + sellAmount - sellFees);
    // A holding sold down to nothing leaves the list instead of staying with a quantity of 0.
    EXPECT_TRUE(Account()["positions"].empty());
}

TEST_F(CounterRules, CrossingLimitOrdersFillAtOnceAtTheirPrice)
{
    const StockDay day = Day("sh600036");
    // Bidding five cents over the ask keeps the two candidate prices apart: the fill is at the
    // order's own limit, not at the better quote.
    const int64_t bid = day.Ask1() + 5;
    auto reply = Place("sh600036", "buy", "limit", Price(bid), "300");
    EXPECT_EQ(reply["msg"], "委托已成交");
    EXPECT_EQ(Cents(LastOrder()["price"]), bid);
    EXPECT_EQ(Cents(LastOrder()["amount"]), bid * 300);
}

TEST_F(CounterRules, ARestingOrderFillsWhenTheMarketReachesIt)
{
    const int64_t limit = Day("sh600000").Ask1() - 3;
    auto reply = Place("sh600000", "buy", "limit", Price(limit), "1000");
    ASSERT_EQ(reply["msg"], "委托已报，等待成交");
    EXPECT_EQ(LastOrder()["status"], "已报");
    // A resting buy freezes its full cost, fees included, and that sum leaves the usable cash at
    // once.
    const int64_t reserve = OrderRules::BuyCost(limit, 1000);
    EXPECT_EQ(Cents(Account()["frozen"]), reserve);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - reserve);

    int ticks = 0;
    // The cap also keeps the loop inside the morning session: 5000 ticks of one second from 10:00
    // end at 11:23:20, before the 11:30 close.
    while (LastOrder()["status"] == "已报" && ticks < 5000) {
        // Not yet filled: the ask stayed above the limit at every tick so far.
        ASSERT_GT(Day("sh600000").Ask1(), limit);
        Tick();
        ++ticks;
    }
    ASSERT_EQ(LastOrder()["status"], "已成") << "after " << ticks << " ticks";
    EXPECT_LE(Day("sh600000").Ask1(), limit);
    EXPECT_EQ(Cents(LastOrder()["price"]), limit);
    EXPECT_EQ(Cents(Account()["frozen"]), 0);
    // The fill is at the limit, so the frozen sum is exactly what is paid and the usable cash does
    // not change again.
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - reserve);
    EXPECT_EQ(Account()["positions"][0]["qty"], 1000);
}

TEST_F(CounterRules, RestingOrdersExpireWithTheirTradingDay)
{
    ASSERT_TRUE(Place("sh600000", "buy", "market", "0", "200")["ok"].get<bool>());
    clock.Set(kFriday10am + 3 * kDay);
    const StockDay day = Day("sh600000");
    // A buy at the lower limit and a sale at the upper limit do not cross the quotes, so both stay
    // resting until the day ends.
    ASSERT_EQ(Place("sh600000", "buy", "limit", Price(day.LimitDown()), "100")["msg"], "委托已报，等待成交");
    ASSERT_EQ(Place("sh600000", "sell", "limit", Price(day.LimitUp()), "200")["msg"], "委托已报，等待成交");
    // The resting sale holds all 200 shares, though Friday's purchase may be sold by now.
    EXPECT_EQ(Account()["positions"][0]["avail"], 0);
    const int64_t cash = Cents(Account()["cash"]);

    clock.Set(kFriday10am + 4 * kDay);
    // No tick is needed: matching alone notices that the orders belong to an earlier trading day
    // and cancels them.
    counter.MatchResting();
    EXPECT_EQ(Orders()[0]["status"], "已撤");
    EXPECT_EQ(Orders()[1]["status"], "已撤");
    EXPECT_EQ(Cents(Account()["frozen"]), 0);
    // The balance was read after the buy had frozen its cost, so the cancellation adds that whole
    // cost back, fees included; the sale had tied up shares only.
    EXPECT_EQ(Cents(Account()["cash"]), cash + OrderRules::BuyCost(day.LimitDown(), 100));
    EXPECT_EQ(Account()["positions"][0]["avail"], 200);
}

TEST_F(CounterRules, MalformedOrdersAreRefusedWithoutARecord)
{
    // Each row spoils a single field of an otherwise well-formed order, so the message can only
    // come from that field. A nullopt stands for a parameter not sent, which differs from an empty
    // one: the empty token is reported as invalid, not as missing. The twenty-digit quantity does
    // not fit in 64 bits.
    struct Case {
        OrderForm form;
        const char* msg;
    } cases[] = {
        {{"trader", token, std::nullopt, "buy", "limit", "10", "100"}, "缺少参数：code"},
        {{"trader", token, "sh600000", "hold", "limit", "10", "100"}, "买卖方向无效：应为 buy 或 sell"},
        {{"trader", token, "sh600000", "buy", "stop", "10", "100"}, "价格类型无效：应为 limit 或 market"},
        {{"trader", token, "sh600000", "buy", "limit", std::nullopt, "100"}, "缺少参数：price"},
        {{"trader", token, "sh600000", "buy", "limit", "ten", "100"}, "委托价格无效"},
        {{"trader", token, "sh600000", "buy", "limit", "10.005", "100"}, "委托价格须为 0.01 元的整数倍"},
        {{"trader", token, "sh600000", "buy", "limit", "nan", "100"}, "委托价格无效"},
        {{"trader", token, "sh600000", "buy", "limit", "10", "1e3"}, "委托数量无效"},
        {{"trader", token, "sh600000", "buy", "limit", "10", "99999999999999999999"}, "委托数量无效"},
        {{"trader", AlteredToken(), "sh600000", "buy", "limit", "10", "100"}, "登录已失效或令牌无效，请重新登录"},
        {{"trader", "", "sh600000", "buy", "limit", "10", "100"}, "登录已失效或令牌无效，请重新登录"},
    };
    for (const Case& c : cases) {
        const auto reply = counter.PlaceOrder(c.form);
        EXPECT_FALSE(reply["ok"].get<bool>());
        EXPECT_EQ(reply["msg"], c.msg);
    }
    // Read with the real token, so an empty list shows that none of the forms left a record.
    EXPECT_TRUE(Orders().empty());
}

} // namespace
