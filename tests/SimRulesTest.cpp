// The counter's rules, fees and matching, on a real database in a temporary
// directory, with the clock set by hand.
#include "counter/AccountStore.h"
#include "counter/Counter.h"
#include "counter/OrderRules.h"
#include "counter/TradeFees.h"
#include "market/Market.h"
#include "market/SimClock.h"
#include "market/StockDay.h"
#include "store/SqliteDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Unix seconds, 02:00 UTC. The other times are offsets from it: 1800 less is the 09:30 opening,
// 5400 more the 11:30 break, and three days more is Monday at 10:00.
constexpr int64_t kFriday10am = 1797559200; // 2026-12-18 10:00 in Shanghai
// Shanghai has no daylight saving time, so adding whole days keeps the clock at 10:00.
constexpr int64_t kDay = 86400;
// The rules are followed across a weekend on one login; how a token expires
// is SimLoginTest's.
constexpr int64_t kTokenTtl = 7 * kDay;

// Gives each test its own database, clock, market and counter, and one account that is already
// logged in. Tests act through Place and Cancel, move time with clock.Set or Tick, and read
// results back through Account and Orders, so they see what a terminal would see.
class CounterRules : public ::testing::Test {
protected:
    // Exchange mode is the default because the tests about weekends, opening hours and expiry need
    // a market that closes.
    explicit CounterRules(TradingSession::Mode mode = TradingSession::Mode::Exchange)
        : clock(kFriday10am), store(dir.File("sim.db")), market(clock, TradingSession(mode), 42),
          counter(store, market, hashes, kTokenTtl)
    {
    }

    // A fatal failure here keeps the test body from running, so no test goes on without an
    // account. The token is kept because the requests made through the helpers below carry it.
    void SetUp() override
    {
        ASSERT_TRUE(counter.EnsureAccount("trader", "secret-1"));
        token = counter.Login("trader", "secret-1", "127.0.0.1").reply["token"];
    }

    // All values stay text, as they arrive in a request, so parsing is tested along with the
    // rules. Market orders pass "0" as their price.
    JsonReply::Object Place(const std::string& code, const std::string& side, const std::string& type,
                            const std::string& price, const std::string& qty)
    {
        return counter.PlaceOrder(OrderForm{"trader", token, code, side, type, price, qty});
    }

    // The token with its first digit changed: one the counter never gave out.
    std::string OtherToken() const { return (token[0] == '0' ? "1" : "0") + token.substr(1); }

    JsonReply::Object Account() { return counter.Account("trader", token); }
    JsonReply::Object Orders() { return counter.Orders("trader", token)["orders"]; }
    // Orders come newest first, so index 0 is the one placed last. At least one order must exist.
    JsonReply::Object LastOrder() { return Orders()[0]; }
    // Rounds instead of truncating because yuan arrive as a double: 0.29 * 100 is
    // 28.999999999999996, which a plain cast would turn into 28 cents.
    int64_t Cents(const JsonReply::Object& yuan) { return std::llround(yuan.get<double>() * 100); }
    // Prices are compared in thousandths of a yuan, since funds are quoted with three decimals:
    // 3.912 becomes 3912.
    int64_t Mills(const JsonReply::Object& yuan) { return std::llround(yuan.get<double>() * 1000); }
    // Returns a copy, so a test can keep the quote from before an order or a tick and compare with
    // it later. The code must be one the market has, as the snapshot is dereferenced unchecked.
    StockDay Day(const std::string& code) { return market.Snapshot(code)->day; }
    static StockCode::Board Board(const std::string& code) { return StockCode::Parse(code)->GetBoard(); }

    // A price in mills as the terminal sends it.
    static std::string Price(int64_t mills)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", mills / 1000.0);
        return buf;
    }

    // Cash, the money held for resting bids, the trades and their fees account
    // for every cent of the starting cash; the shares held for resting sales
    // are those of the resting sales.
    void ExpectBooksAddUp()
    {
        // Rebuilds the account from its order list. Buying 100 shares at 10.00 has an amount of
        // 100000 cents and fees of 501, so traded becomes -100501 and cash plus frozen must be the
        // starting cash less that. It works only for an account whose cash has moved through
        // orders alone.
        const JsonReply::Object account = Account();
        int64_t traded = 0, held = 0, sharesHeld = 0;
        for (const auto& o : Orders()) {
            const bool sell = o["side"] == "sell";
            const int64_t amount = Cents(o["amount"]), fee = Cents(o["fee"]);
            if (o["status"] == "已成") {
                // A sale brings in its amount less the fee; a purchase costs both.
                traded += sell ? amount - fee : -(amount + fee);
                EXPECT_EQ(o["filled_qty"], o["qty"]);
                EXPECT_EQ(amount, OrderRules::Amount(Mills(o["avg_price"]), o["qty"]));
                // Never worse than the limit; a market order shows the price it got.
                if (o["price_type"] == "market") {
                    EXPECT_EQ(o["avg_price"], o["price"]);
                } else {
                    EXPECT_TRUE(sell ? o["avg_price"] >= o["price"] : o["avg_price"] <= o["price"]) << o.dump();
                }
            } else {
                // An order that is resting, withdrawn or refused has traded nothing, because
                // orders fill whole or not at all.
                EXPECT_EQ(o["filled_qty"], 0);
                EXPECT_EQ(o["avg_price"], 0);
            }
            // Only orders still resting hold anything. A sale ties up shares, a bid ties up its
            // full cost at the limit price with fees; withdrawn and refused orders must have given
            // everything back.
            if (o["status"] == "已报" && sell)
                sharesHeld += o["qty"].get<int64_t>();
            else if (o["status"] == "已报")
                held += OrderRules::BuyCost(Mills(o["price"]), o["qty"], Board(o["code"]));
        }
        EXPECT_EQ(Cents(account["cash"]) + Cents(account["frozen"]), Counter::kStartingCash + traded);
        EXPECT_EQ(Cents(account["frozen"]), held);
        int64_t locked = 0;
        // Shares bought today also count in qty but not in avail, so this sum equals the resting
        // sales only if the test bought nothing on the current trading day. Call it after moving
        // the clock on, or with no such position left.
        for (const auto& p : account["positions"])
            locked += p["qty"].get<int64_t>() - p["avail"].get<int64_t>();
        EXPECT_EQ(locked, sharesHeld) << "no shares bought today here, so only resting sales lock any";
    }

    // Takes the token as an argument so that a test can also try one that is not valid.
    JsonReply::Object Cancel(const std::string& orderId, const std::string& withToken)
    {
        return counter.CancelOrder("trader", withToken, orderId);
    }

    // One second of market: the tick and the matching after it.
    void Tick()
    {
        // The order matters: the clock moves first, the market then makes the quotes for that
        // second, and matching looks at those new quotes. Matching before the tick would judge
        // resting orders by the previous second.
        clock.Advance(1);
        market.Tick();
        counter.MatchResting();
    }

    // Members are built in this order and destroyed in reverse. The directory must exist before
    // the store opens its database there, and the counter comes after the store, market and hash
    // pool it is given.
    TempDir dir;
    SimClock clock;
    AccountStore store;
    Market market;
    HashPool hashes{HashPool::kDefaultThreads};
    Counter counter;
    std::string token;
};

// A book around 10.00 yuan between limits of 9.00 and 11.00.
OrderContext TenYuanBook(int64_t cash, int64_t availQty)
{
    // Prices are in mills and cash is in cents. Bid and ask stand one 0.01 yuan step either side
    // of 10.00, so a limit of 10.00 crosses neither. Fields not set here keep the defaults of
    // OrderContext, which the callers change case by case.
    OrderContext context;
    context.limitUp = 11000;
    context.limitDown = 9000;
    context.bid1 = 9990;
    context.ask1 = 10010;
    context.cash = cash;
    context.availQty = availQty;
    return context;
}

void ExpectVerdict(const OrderTicket& order, const OrderContext& context, const char* reason)
{
    const auto verdict = OrderRules::Check(order, context);
    if (reason)
        EXPECT_EQ(verdict.value_or("accepted"), reason);
    else
        EXPECT_FALSE(verdict) << *verdict;
}

// Feeds single orders to the rules without a counter or database. Some cases break more than one
// rule, so the expected text also fixes which rule speaks first: 1000100 shares at 10.00 cost far
// more than the cash, yet the quantity limit is what gets reported.
TEST(OrderRules, RefuseWhatTheMarketWouldRefuse)
{
    using enum OrderSide;
    using enum PriceType;
    // Cash is 10,000 yuan, with 300 shares sellable and 200 more bought today. Selling 500 fits
    // the 500 held and gets the message about today's shares; selling 600 exceeds the holding and
    // gets the plain one.
    OrderContext base = TenYuanBook(1000000, 300);
    base.todayQty = 200;
    // Cases that need another context change a copy of base in a lambda called on the spot, so no
    // case affects the next. For the cash cases, 100 shares at 10.00 cost 100000 cents plus 500
    // commission and 1 transfer fee: 100501 passes and 100500 does not. A market buy is reckoned
    // at the ask of 10.01, giving 100601.
    struct Case {
        const char* what;
        OrderTicket order;
        OrderContext context;
        const char* reason; // nullptr: accepted
    } cases[] = {
        {"session closed", {Buy, Market, 0, 100}, [&] { auto c = base; c.sessionOpen = false; return c; }(),
         "当前非交易时段（交易时段 09:30-11:30、13:00-15:00）"},
        {"buy one lot", {Buy, Limit, 10000, 100}, base, nullptr},
        {"buy odd lot", {Buy, Limit, 10000, 150}, base, "买入数量必须为 100 股的整数倍"},
        {"buy nothing", {Buy, Limit, 10000, 0}, base, "委托数量必须大于 0"},
        {"buy too many", {Buy, Limit, 10000, 1000100}, base, "单笔委托数量不得超过 1000000 股"},
        {"sell an odd lot whole", {Sell, Limit, 10000, 50}, [&] { auto c = base; c.availQty = 50; return c; }(),
         nullptr},
        {"sell part of an odd lot", {Sell, Limit, 10000, 50}, base, "卖出数量必须为 100 股的整数倍（零股须一次全部卖出）"},
        {"limit at the upper limit", {Buy, Limit, 11000, 100}, base, nullptr},
        {"limit above it", {Buy, Limit, 11010, 100}, base, "委托价格超出涨跌停限制（9.00 - 11.00）"},
        {"limit at the lower limit", {Sell, Limit, 9000, 100}, base, nullptr},
        {"limit below it", {Sell, Limit, 8990, 100}, base, "委托价格超出涨跌停限制（9.00 - 11.00）"},
        {"limit at zero", {Buy, Limit, 0, 100}, base, "限价委托价格必须大于 0"},
        {"market ignores the price", {Buy, Market, 0, 100}, base, nullptr},
        {"cash just enough", {Buy, Limit, 10000, 100}, [&] { auto c = base; c.cash = 100501; return c; }(), nullptr},
        {"cash one cent short", {Buy, Limit, 10000, 100}, [&] { auto c = base; c.cash = 100500; return c; }(),
         "可用资金不足（需要 1005.01 元，可用 1005.00 元）"},
        {"market buy priced at ask1", {Buy, Market, 0, 100}, [&] { auto c = base; c.cash = 100600; return c; }(),
         "可用资金不足（需要 1006.01 元，可用 1006.00 元）"},
        {"sell what is available", {Sell, Market, 0, 300}, base, nullptr},
        {"sell shares bought today", {Sell, Market, 0, 500}, base,
         "可用股份不足：当日买入的股份下一交易日才能卖出（可用 300 股）"},
        {"sell more than held", {Sell, Market, 0, 600}, base, "可用股份不足（可用 300 股）"},
        {"market buy at the upper limit", {Buy, Market, 0, 100}, [&] { auto c = base; c.ask1 = 0; return c; }(),
         "卖盘为空（已涨停），市价买入无法成交"},
        {"market sell at the lower limit", {Sell, Market, 0, 100}, [&] { auto c = base; c.bid1 = 0; return c; }(),
         "买盘为空（已跌停），市价卖出无法成交"},
        {"limit buy at the upper limit", {Buy, Limit, 11000, 100}, [&] { auto c = base; c.ask1 = 0; return c; }(),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectVerdict(c.order, c.context, c.reason);
    }
}

// Separates two kinds of lot rule. Main board, ChiNext and funds trade in hundreds, while STAR and
// Beijing have a minimum of 200 or 100 and any number above it, so 201 is a valid STAR purchase
// and 101 a valid Beijing one.
TEST(OrderRules, LotsFollowTheBoardAndTheSide)
{
    using enum OrderSide;
    using enum StockCode::Board;
    const char* const wholeBuy = "买入数量必须为 100 股的整数倍";
    const char* const wholeSell = "卖出数量必须为 100 股的整数倍（零股须一次全部卖出）";
    const char* const starBuy = "科创板买入数量不得少于 200 股";
    const char* const starSell = "科创板卖出数量不得少于 200 股（余额不足 200 股须一次全部卖出）";
    const char* const bjBuy = "北交所买入数量不得少于 100 股";
    const char* const bjSell = "北交所卖出数量不得少于 100 股（余额不足 100 股须一次全部卖出）";
    // For sales in hundreds the part over whole lots must be zero or exactly the odd part of the
    // holding. With 250 sellable, 150 passes because both leave 50; 120 leaves 20 and is refused;
    // with 300 sellable there is no odd part, so 50 is refused.
    struct Case {
        StockCode::Board board;
        OrderSide side;
        int64_t avail; // shares sellable now
        int64_t qty;
        const char* reason; // nullptr: accepted
    } cases[] = {
        {Main, Buy, 0, 100, nullptr},     {Main, Buy, 0, 300, nullptr},    {Main, Buy, 0, 150, wholeBuy},
        {Main, Buy, 0, 50, wholeBuy},     {ChiNext, Buy, 0, 100, nullptr}, {ChiNext, Buy, 0, 101, wholeBuy},
        {Fund, Buy, 0, 1000, nullptr},    {Fund, Buy, 0, 1050, wholeBuy},
        // The 50 over the whole lots go alone or with whole lots.
        {Main, Sell, 250, 50, nullptr},   {Main, Sell, 250, 150, nullptr}, {Main, Sell, 250, 250, nullptr},
        {Main, Sell, 250, 200, nullptr},  {Main, Sell, 250, 120, wholeSell}, {Main, Sell, 250, 30, wholeSell},
        {Main, Sell, 300, 50, wholeSell}, {Main, Sell, 50, 50, nullptr},   {Fund, Sell, 70, 70, nullptr},
        {ChiNext, Sell, 130, 30, nullptr},
        {Star, Buy, 0, 200, nullptr},     {Star, Buy, 0, 201, nullptr},    {Star, Buy, 0, 199, starBuy},
        {Star, Buy, 0, 100, starBuy},
        // Below the minimum only a holding below it, all at once.
        {Star, Sell, 150, 150, nullptr},  {Star, Sell, 150, 100, starSell}, {Star, Sell, 350, 150, starSell},
        {Star, Sell, 350, 200, nullptr},  {Star, Sell, 350, 333, nullptr},
        {Beijing, Buy, 0, 100, nullptr},  {Beijing, Buy, 0, 101, nullptr}, {Beijing, Buy, 0, 99, bjBuy},
        {Beijing, Sell, 60, 60, nullptr}, {Beijing, Sell, 60, 30, bjSell},  {Beijing, Sell, 160, 60, bjSell},
        {Beijing, Sell, 160, 160, nullptr}, {Beijing, Sell, 160, 101, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.board)) + (c.side == Sell ? " sell " : " buy ") +
                     std::to_string(c.qty) + " of " + std::to_string(c.avail));
        // One million yuan of cash covers even the largest purchase, 1050 shares at 10.00, so a
        // refusal can come only from the quantity.
        OrderContext context = TenYuanBook(100000000, c.avail);
        context.board = c.board;
        ExpectVerdict({c.side, PriceType::Limit, 10000, c.qty}, context, c.reason);
    }
}

// An order that meets the book on arrival trades at the book's price; one
// that rested and is reached later trades at its own limit.
TEST(OrderRules, ArrivingOrdersTakeTheBooksPriceAndRestingOnesTheirLimit)
{
    using enum OrderSide;
    using enum PriceType;
    // An empty optional under a readable name: in the table it means the order does not trade.
    const std::optional<int64_t> rests;
    // A zero quote means that side of the book is empty, not a price of zero. At the upper limit
    // ask1 is 0, and a buy at 11.00 must rest even though 11000 is above 0. A sale limited at
    // 10.50 meets the bid of 11.00 and gets 11.00 on arrival, but 10.50 had it been resting.
    struct Case {
        const char* what;
        OrderTicket order;
        int64_t bid1, ask1;
        std::optional<int64_t> arrival, resting;
    } cases[] = {
        // A market order never rests.
        {"market buy", {Buy, Market, 0, 100}, 9990, 10010, 10010, rests},
        {"market sell", {Sell, Market, 0, 100}, 9990, 10010, 9990, rests},
        {"limit buy through the ask", {Buy, Limit, 11000, 100}, 9990, 10010, 10010, 11000},
        {"limit buy at the ask", {Buy, Limit, 10010, 100}, 9990, 10010, 10010, 10010},
        {"limit buy below the ask", {Buy, Limit, 10000, 100}, 9990, 10010, rests, rests},
        {"limit sell through the bid", {Sell, Limit, 9000, 100}, 9990, 10010, 9990, 9000},
        {"limit sell at the bid", {Sell, Limit, 9990, 100}, 9990, 10010, 9990, 9990},
        {"limit sell above the bid", {Sell, Limit, 10000, 100}, 9990, 10010, rests, rests},
        {"market buy at the upper limit", {Buy, Market, 0, 100}, 11000, 0, rests, rests},
        {"limit buy at the upper limit", {Buy, Limit, 11000, 100}, 11000, 0, rests, rests},
        {"sell at the upper limit", {Sell, Limit, 10500, 100}, 11000, 0, 11000, 10500},
        {"limit sell at the lower limit", {Sell, Limit, 9000, 100}, 0, 9000, rests, rests},
        {"buy at the lower limit", {Buy, Limit, 9500, 100}, 0, 9000, 9000, 9500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderContext context;
        context.bid1 = c.bid1;
        context.ask1 = c.ask1;
        EXPECT_EQ(OrderRules::ArrivalPrice(c.order, context), c.arrival);
        // RestingPrice is asked about limit orders alone; for market orders the last column is not
        // used.
        if (!c.order.Market()) {
            EXPECT_EQ(OrderRules::RestingPrice(c.order, context), c.resting);
        }
    }
}

// Checks the words in both directions. They are stored in the database, so a changed word would
// make existing rows unreadable.
TEST(OrderWords, EachSideTypeAndStateHasOneWordAndOneStatus)
{
    // The words are those of the order form and of databases written before.
    const std::pair<OrderSide, const char*> sides[] = {{OrderSide::Buy, "buy"}, {OrderSide::Sell, "sell"}};
    for (const auto& [side, word] : sides) {
        EXPECT_STREQ(OrderWords::Word(side), word);
        EXPECT_EQ(OrderWords::Side(word), side);
    }
    const std::pair<PriceType, const char*> types[] = {{PriceType::Limit, "limit"}, {PriceType::Market, "market"}};
    for (const auto& [type, word] : types) {
        EXPECT_STREQ(OrderWords::Word(type), word);
        EXPECT_EQ(OrderWords::Type(word), type);
    }
    // A state has a stored word and a text shown to the user. Only a refused order shows the
    // reason: the loop passes the same reason for all four states, and the first three must ignore
    // it.
    const struct {
        OrderState state;
        const char* word;
        const char* status;
    } states[] = {{OrderState::Open, "open", "已报"},
                  {OrderState::Filled, "filled", "已成"},
                  {OrderState::Cancelled, "cancelled", "已撤"},
                  {OrderState::Rejected, "rejected", "废单：证券代码不存在"}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.word);
        EXPECT_STREQ(OrderWords::Word(s.state), s.word);
        EXPECT_EQ(OrderWords::State(s.word), s.state);
        EXPECT_EQ(OrderWords::Status(s.state, "证券代码不存在"), s.status);
    }
    // Near misses must give no value at all: an empty word, other letter case, a trailing space, a
    // longer word, and the displayed status in place of the stored word.
    for (const char* other : {"", "Buy", "SELL", "limit ", "opened", "已报"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(OrderWords::Side(other));
        EXPECT_FALSE(OrderWords::Type(other));
        EXPECT_FALSE(OrderWords::State(other));
    }
}

// Writes a database in an old layout by hand and opens it with the present store, which has to
// convert it on the way in.
TEST(AccountStore, AnOlderDatabaseIsBroughtUpToDateOnce)
{
    TempDir dir;
    const std::string path = dir.File("old.db");
    {
        // The layout of the first release: no version, order prices in cents.
        SqliteDb db(path);
        // Holds a normal filled order at 1052 cents and one whose side, type and state are unknown
        // words. The block around it closes this connection before the store opens the same file.
        db.Exec("CREATE TABLE accounts(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,"
                " token_digest TEXT NOT NULL DEFAULT '', cash INTEGER NOT NULL, frozen INTEGER NOT NULL DEFAULT 0,"
                " fees INTEGER NOT NULL DEFAULT 0);"
                "CREATE TABLE orders(id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),"
                " time TEXT NOT NULL, day INTEGER NOT NULL, code TEXT NOT NULL, stock TEXT NOT NULL,"
                " side TEXT NOT NULL, price_type TEXT NOT NULL, price INTEGER NOT NULL, qty INTEGER NOT NULL,"
                " reserved INTEGER NOT NULL DEFAULT 0, fee INTEGER NOT NULL DEFAULT 0, state TEXT NOT NULL,"
                " reason TEXT NOT NULL DEFAULT '');"
                "INSERT INTO accounts(id, name, password_hash, cash) VALUES(1, 'old', 'x', 100);"
                "INSERT INTO orders(account_id, time, day, code, stock, side, price_type, price, qty, state)"
                " VALUES(1, 't', 1, 'sh600000', 'sh600000', 'sell', 'market', 1052, 100, 'filled'),"
                "       (1, 't', 1, 'sh600000', 'sh600000', 'hold', 'stop', 999, 100, 'parked');");
    }
    // The second opening shows that the conversion is not repeated: 1052 cents become 10520 mills
    // once, and a second pass would make 105200.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE("open " + std::to_string(open));
        AccountStore store(path);
        const auto orders = store.Orders(1);
        ASSERT_EQ(orders.size(), 2u);
        EXPECT_EQ(orders[1].price, 10520);
        EXPECT_EQ(orders[1].fillPrice, 10520) << "a filled order of then traded at its price";
        // Newest first, so index 0 is the row with the unknown words. It was not marked as filled
        // and therefore gets no fill price.
        EXPECT_EQ(orders[0].fillPrice, 0);
        EXPECT_EQ(orders[1].side, OrderSide::Sell);
        EXPECT_EQ(orders[1].priceType, PriceType::Market);
        EXPECT_EQ(orders[1].state, OrderState::Filled);
        // Words this counter never wrote: a dead order that no matching touches.
        EXPECT_EQ(orders[0].state, OrderState::Rejected);
        EXPECT_TRUE(store.RestingCodes().empty());
        EXPECT_EQ(store.FindAccount("old")->cash, 100) << "money stays in cents";
    }
}

// Works out the fees straight from an amount, without any order or account.
TEST(TradeFees, AsOnTheRealMarket)
{
    using enum OrderSide;
    using enum StockCode::Board;
    // Each fee is rounded to the cent by itself. On 123456789 cents the commission of 0.025 % is
    // 30864.2 and becomes 30864, the stamp duty of 0.05 % is 61728.4 and becomes 61728, and the
    // transfer fee of 0.001 % is 1234.6 and becomes 1235.
    struct Case {
        int64_t amount; // cents
        OrderSide side;
        StockCode::Board board;
        int64_t commission, stamp, transfer;
    } cases[] = {
        {100000, Buy, Main, 500, 0, 1},           // 1,000 yuan: the 5 yuan minimum
        {2000000, Buy, Main, 500, 0, 20},         // 20,000 yuan: 0.025 % is exactly 5 yuan
        {2000400, Buy, Main, 500, 0, 20},         // 20,004 yuan: 5.001 rounds to 5.00
        {2002000, Buy, ChiNext, 501, 0, 20},      // 20,020 yuan: 5.005 rounds up
        {10000000, Buy, Star, 2500, 0, 100},      // 100,000 yuan
        {10000000, Sell, Main, 2500, 5000, 100},  // a sale adds 0.05 % stamp duty
        {123456789, Sell, Beijing, 30864, 61728, 1235},
        // Funds pay the commission alone, bought or sold.
        {100000, Buy, Fund, 500, 0, 0},
        {10000000, Buy, Fund, 2500, 0, 0},
        {123456789, Sell, Fund, 30864, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " board " + std::to_string(static_cast<int>(c.board)));
        const TradeFees fees = TradeFees::For(c.amount, c.side, c.board);
        EXPECT_EQ(fees.commission, c.commission);
        EXPECT_EQ(fees.stampDuty, c.stamp);
        EXPECT_EQ(fees.transferFee, c.transfer);
        EXPECT_EQ(fees.Total(), c.commission + c.stamp + c.transfer);
    }
}

// Works out the limits anew from the previous close, then places bids one step outside them and
// one exactly on the upper limit.
TEST_F(CounterRules, PriceLimitsFollowTheBoard)
{
    // Codes come with a prefix, in capitals and as bare digits, so the table also shows that all
    // these forms reach the right board.
    struct Case {
        const char* code;
        int percent;
    } cases[] = {{"sh600000", 10}, {"sz000001", 10}, {"sz300905", 20}, {"sh688981", 20}, {"bj830799", 30},
                 {"SZ002594", 10}, {"301234", 20}, {"430047", 30}, {"sh510300", 10}, {"159915", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StockDay day = Day(c.code);
        const int64_t tick = day.Tick();
        // Counts in price steps, not mills, because the limit is rounded to a whole step. For a
        // fund closing at 3912 with a step of 1, 110 % is 4303.2 and gives 4303, while 90 % is
        // 3520.8 and gives 3521. The tiny addend lifts a half that binary arithmetic left just
        // below .5.
        const int64_t up = std::llround(day.PreClose() / tick * (100 + c.percent) / 100.0 + 1e-9) * tick;
        const int64_t down = std::llround(day.PreClose() / tick * (100 - c.percent) / 100.0 + 1e-9) * tick;
        EXPECT_EQ(day.LimitUp(), up);
        EXPECT_EQ(day.LimitDown(), down);

        // 200 shares satisfy the lot rule of every board in the table, STAR included, so only the
        // price can be at fault.
        auto reply = Place(c.code, "buy", "limit", Price(up + tick), "200");
        EXPECT_FALSE(reply["ok"].get<bool>());
        EXPECT_EQ(reply["msg"].get<std::string>().rfind("委托价格超出涨跌停限制", 0), 0u) << reply.dump();
        reply = Place(c.code, "buy", "limit", Price(down - tick), "200");
        EXPECT_FALSE(reply["ok"].get<bool>());
        // A bid at the upper limit crosses any ask there is, so it fills at once, at the ask.
        const int64_t ask = day.Ask1();
        reply = Place(c.code, "buy", "limit", Price(up), "200");
        EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        EXPECT_EQ(Mills(LastOrder()["price"]), up);
        EXPECT_EQ(Mills(LastOrder()["avg_price"]), ask);
        EXPECT_EQ(LastOrder()["status"], "已成");
    }
}

// Follows one purchase from Friday over the weekend to Monday. The login outlasts these three days
// because the fixture gives tokens seven.
TEST_F(CounterRules, SharesBoughtTodaySellOnlyOnTheNextTradingDay)
{
    ASSERT_TRUE(Place("sh600000", "buy", "market", "0", "500")["ok"].get<bool>());
    EXPECT_EQ(Account()["positions"][0]["avail"], 0);

    auto reply = Place("sh600000", "sell", "market", "0", "100");
    EXPECT_FALSE(reply["ok"].get<bool>());
    EXPECT_EQ(reply["msg"], "可用股份不足：当日买入的股份下一交易日才能卖出（可用 0 股）");
    // An order refused by the rules is still recorded, with the reason in its status.
    EXPECT_EQ(LastOrder()["status"], "废单：可用股份不足：当日买入的股份下一交易日才能卖出（可用 0 股）");

    // Saturday still belongs to Friday's trading day, and the market is shut.
    clock.Set(kFriday10am + kDay);
    EXPECT_EQ(Account()["positions"][0]["avail"], 0);
    // The shares cannot be sold on Saturday either, but the closed session is reported first.
    reply = Place("sh600000", "sell", "market", "0", "100");
    EXPECT_EQ(reply["msg"], "当前非交易时段（交易时段 09:30-11:30、13:00-15:00）");

    clock.Set(kFriday10am + 3 * kDay);
    EXPECT_EQ(Account()["positions"][0]["avail"], 500);
    reply = Place("sh600000", "sell", "market", "0", "100");
    EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(Account()["positions"][0]["qty"], 400);
    EXPECT_EQ(Account()["positions"][0]["avail"], 400);
}

// Takes the lot rules through the counter, where the board comes from the code and the sellable
// quantity from the stored position.
TEST_F(CounterRules, LotRulesFollowTheCodesBoard)
{
    // The steps share one account and must stay in this order. Of the 201 STAR shares bought on
    // Friday, selling 1 is refused while 201 are held; selling 200 leaves 1, and then the same
    // order for 1 passes because it clears the holding.
    struct Step {
        int64_t day; // trading days after Friday's
        const char* code;
        const char* side;
        const char* qty;
        const char* msg;
    } steps[] = {
        {0, "sh600000", "buy", "150", "买入数量必须为 100 股的整数倍"},
        {0, "sz300905", "buy", "150", "买入数量必须为 100 股的整数倍"},
        {0, "sh510300", "buy", "150", "买入数量必须为 100 股的整数倍"},
        {0, "sh688981", "buy", "150", "科创板买入数量不得少于 200 股"},
        {0, "sh688981", "buy", "201", "委托已成交"},
        {0, "bj830799", "buy", "99", "北交所买入数量不得少于 100 股"},
        {0, "bj830799", "buy", "101", "委托已成交"},
        // Monday: what was bought on Friday may be sold.
        {1, "sh688981", "sell", "1", "科创板卖出数量不得少于 200 股（余额不足 200 股须一次全部卖出）"},
        {1, "sh688981", "sell", "200", "委托已成交"},
        {1, "sh688981", "sell", "1", "委托已成交"},
        {1, "bj830799", "sell", "1", "北交所卖出数量不得少于 100 股（余额不足 100 股须一次全部卖出）"},
        {1, "bj830799", "sell", "101", "委托已成交"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.code) + " " + s.side + " " + s.qty);
        // One trading day after Friday is three calendar days later, so the day works as a flag
        // here: 0 stays on Friday, anything else is Monday.
        clock.Set(kFriday10am + (s.day ? 3 * kDay : 0));
        EXPECT_EQ(Place(s.code, s.side, "market", "0", s.qty)["msg"], s.msg);
    }
    EXPECT_TRUE(Account()["positions"].empty());
}

// Places the same market buy at each moment, so that the clock alone decides whether it is
// accepted.
TEST_F(CounterRules, TradingHoursWithExchangeSessions)
{
    // Pairs of neighbouring seconds show that a session includes its first second and excludes its
    // last: 09:30:00 trades and 11:30:00 does not.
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

// Finds the largest purchase the starting cash allows, tries one lot more and then exactly that,
// and goes on to sales without shares and an unknown code.
TEST_F(CounterRules, CashAndSharesAreChecked)
{
    const StockDay day = Day("sh600519");
    const int64_t up = day.LimitUp();
    // As many lots as the cash buys at the limit price, fees included, and one more.
    int64_t lots = Counter::kStartingCash / OrderRules::Amount(up, 100);
    // The division above leaves out the fees, so its result may be slightly too many lots.
    // Stepping down until the cost with fees fits gives the true maximum.
    while (OrderRules::BuyCost(up, lots * 100, StockCode::Board::Main) > Counter::kStartingCash)
        --lots;
    auto reply = Place("sh600519", "buy", "limit", Price(up), std::to_string((lots + 1) * 100));
    EXPECT_FALSE(reply["ok"].get<bool>());
    EXPECT_EQ(reply["msg"].get<std::string>().rfind("可用资金不足", 0), 0u) << reply.dump();
    reply = Place("sh600519", "buy", "limit", Price(up), std::to_string(lots * 100));
    EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    // Held at the limit, it filled at the ask: only the fill's cost is spent.
    EXPECT_EQ(Cents(Account()["cash"]),
              Counter::kStartingCash - OrderRules::BuyCost(day.Ask1(), lots * 100, StockCode::Board::Main));

    reply = Place("sz000001", "sell", "market", "0", "100");
    EXPECT_EQ(reply["msg"], "可用股份不足（可用 0 股）");
    // One digit short, so it names no security. The order is refused but still kept on record with
    // the code as it was typed, unlike the requests in MalformedOrdersAreRefusedWithoutARecord.
    reply = Place("sz00000", "buy", "market", "0", "100");
    EXPECT_EQ(reply["msg"], "证券代码不存在");
    EXPECT_EQ(LastOrder()["code"], "sz00000");
}

// The most a buyer can afford, fees included, is what the counter takes:
// with cash of exactly that cost the order goes through to the cent, one
// cent less or one step more and it is refused.
TEST_F(CounterRules, TheLargestAffordableQuantityIsAcceptedAndOneStepMoreIsNot)
{
    // Quantities follow each board's lots, and step is the smallest valid increase: 100 for lot
    // boards, 1 for STAR and Beijing. With a negative offAsk the limit stays below the ask and the
    // bid rests instead of filling.
    struct Case {
        const char* what;
        const char* code;
        const char* type;
        int64_t offAsk; // mills from ask1 to the limit price; below it the bid rests
        int64_t qty, step;
    } cases[] = {
        {"main board at market", "sh600000", "market", 0, 3700, 100},
        {"the five-yuan minimum", "sh601398", "limit", 10, 100, 100},
        {"STAR at market", "sh688981", "market", 0, 2345, 1},
        {"Beijing at market", "bj830799", "market", 0, 101, 1},
        {"a fund priced to the mill", "sh510300", "limit", 3, 12300, 100},
        {"a resting bid holds its cost", "sz300905", "limit", -500, 800, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t ask = Day(c.code).Ask1();
        const int64_t price = ask + c.offAsk;
        // Works the cost out from mills and shares directly, without OrderRules::BuyCost, so that
        // a mistake there cannot confirm itself. A mill is a tenth of a cent, hence the division
        // by 10: 10000 mills times 100 shares is 100000 cents.
        const auto costAt = [&](int64_t mills, int64_t qty) {
            const int64_t amount = mills * qty / 10;
            return amount + TradeFees::For(amount, OrderSide::Buy, Board(c.code)).Total();
        };
        const auto costOf = [&](int64_t qty) { return costAt(price, qty); };
        const int64_t need = costOf(c.qty);
        const bool market = std::string(c.type) == "market";
        const std::string limit = market ? "0" : Price(price);
        // Four attempts around the boundary: the exact cost, one cent less, the same cash for one
        // step more, and the exact cost of that larger quantity. The last shows that the third
        // failed for want of money and not because of the quantity.
        struct Try {
            int64_t cash, qty;
            bool accepted;
        } tries[] = {{need, c.qty, true}, {need - 1, c.qty, false}, {need, c.qty + c.step, false},
                     {costOf(c.qty + c.step), c.qty + c.step, true}};
        for (const Try& t : tries) {
            SCOPED_TRACE("cash " + std::to_string(t.cash) + " qty " + std::to_string(t.qty));
            // Writes the cash straight into the store before each attempt, which undoes what the
            // attempt before it spent. Frozen money and positions are carried along, so only cash
            // is compared afterwards.
            AccountRow account = *store.FindAccount("trader");
            account.cash = t.cash;
            store.SaveFunds(account);
            const auto reply = Place(c.code, "buy", c.type, limit, std::to_string(t.qty));
            ASSERT_EQ(reply["ok"].get<bool>(), t.accepted) << reply.dump();
            if (t.accepted) {
                EXPECT_EQ(reply["msg"], c.offAsk < 0 ? "委托已报，等待成交" : "委托已成交");
                // Held to the cent while it rests; filled at the ask, what the
                // limit held over that comes back.
                const int64_t left = c.offAsk < 0 ? 0 : t.cash - costAt(ask, t.qty);
                EXPECT_EQ(Cents(Account()["cash"]), left) << "spent or held to the cent";
            } else {
                char msg[128];
                // The message names the cost at the limit price, or at the ask for a market order,
                // in yuan with two decimals; both figures are kept in cents.
                std::snprintf(msg, sizeof msg, "可用资金不足（需要 %.2f 元，可用 %.2f 元）", costOf(t.qty) / 100.0,
                              t.cash / 100.0);
                EXPECT_EQ(reply["msg"], msg);
            }
        }
    }
}

// Buys on Friday and sells everything on Monday, comparing cash after each trade with amounts
// worked out from the quotes.
TEST_F(CounterRules, MarketOrdersFillAtTheQuoteAndChargeTheFees)
{
    const StockDay before = Day("sh601318");
    ASSERT_TRUE(Place("sh601318", "buy", "market", "0", "1000")["ok"].get<bool>());
    // 1000 shares at a price in mills, divided by 10 for cents, is the price times 100.
    const int64_t buyAmount = before.Ask1() * 100;
    const int64_t buyFees = TradeFees::For(buyAmount, OrderSide::Buy, StockCode::Board::Main).Total();
    EXPECT_EQ(Mills(LastOrder()["price"]), before.Ask1());
    EXPECT_EQ(Cents(LastOrder()["fee"]), buyFees);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - buyAmount - buyFees);
    // The cost per share includes the buying fees. Cents divided by 1000 shares and by 100 give
    // yuan, hence 100000; the tolerance is half a mill.
    EXPECT_NEAR(Account()["positions"][0]["cost"].get<double>(), (buyAmount + buyFees) / 100000.0, 0.0005);

    clock.Set(kFriday10am + 3 * kDay);
    // Monday has quotes of its own, so Friday's copy cannot serve for the sale.
    const StockDay monday = Day("sh601318");
    ASSERT_TRUE(Place("sh601318", "sell", "market", "0", "1000")["ok"].get<bool>());
    const int64_t sellAmount = monday.Bid1() * 100;
    const int64_t sellFees = TradeFees::For(sellAmount, OrderSide::Sell, StockCode::Board::Main).Total();
    EXPECT_EQ(Mills(LastOrder()["price"]), monday.Bid1());
    EXPECT_EQ(Cents(LastOrder()["fee"]), sellFees);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - buyAmount - buyFees + sellAmount - sellFees);
    EXPECT_TRUE(Account()["positions"].empty());
}

// A generous limit buys at the ask and sells at the bid, as on the
// exchanges, and the cash the limit would have needed is not spent.
TEST_F(CounterRules, CrossingLimitOrdersTradeAtTheBooksPrice)
{
    // Limit and book price are functions of the day's quote, since Monday's prices are not known
    // when the table is written. Each side is tried with the widest limit allowed and with one
    // exactly at the quote.
    struct Step {
        int64_t day; // trading days after Friday's
        const char* side;
        int64_t (*limit)(const StockDay&);
        int64_t (*book)(const StockDay&);
    } steps[] = {
        {0, "buy", [](const StockDay& d) { return d.LimitUp(); }, [](const StockDay& d) { return d.Ask1(); }},
        {0, "buy", [](const StockDay& d) { return d.Ask1(); }, [](const StockDay& d) { return d.Ask1(); }},
        {1, "sell", [](const StockDay& d) { return d.LimitDown(); }, [](const StockDay& d) { return d.Bid1(); }},
        {1, "sell", [](const StockDay& d) { return d.Bid1(); }, [](const StockDay& d) { return d.Bid1(); }},
    };
    for (const Step& s : steps) {
        clock.Set(kFriday10am + (s.day ? 3 * kDay : 0));
        const StockDay day = Day("sh600036");
        const int64_t limit = s.limit(day), book = s.book(day);
        SCOPED_TRACE(std::string(s.side) + " limited at " + Price(limit));
        // An empty side of the book is quoted as 0, and then no order could cross. Stopping here
        // tells such a day apart from a fault in matching.
        ASSERT_NE(book, 0);
        // Cash is compared with its value before this step, as the earlier steps have already
        // changed it.
        const int64_t cash = Cents(Account()["cash"]);
        ASSERT_EQ(Place("sh600036", s.side, "limit", Price(limit), "300")["msg"], "委托已成交");
        const JsonReply::Object order = LastOrder();
        EXPECT_EQ(Mills(order["price"]), limit);
        EXPECT_EQ(Mills(order["avg_price"]), book);
        const int64_t amount = OrderRules::Amount(book, 300);
        const bool sell = std::string(s.side) == "sell";
        const int64_t fee = TradeFees::For(amount, sell ? OrderSide::Sell : OrderSide::Buy, StockCode::Board::Main).Total();
        EXPECT_EQ(Cents(order["amount"]), amount);
        EXPECT_EQ(Cents(order["fee"]), fee);
        EXPECT_EQ(Cents(Account()["cash"]), sell ? cash + amount - fee : cash - amount - fee);
        EXPECT_EQ(Cents(Account()["frozen"]), 0);
    }
    EXPECT_TRUE(Account()["positions"].empty());
    ExpectBooksAddUp();
}

// Funds move in steps of one mill and pay no stamp duty or transfer fee, so they need prices and
// fee sums of their own.
TEST_F(CounterRules, FundsTradeToTheMill)
{
    const StockDay day = Day("sh510300");
    EXPECT_EQ(day.Tick(), 1);
    EXPECT_EQ(day.PreClose(), 3912);
    // The upper limit is 3912 * 1.1 = 4303.2, rounded to 4303, so 4.304 is one mill too high. The
    // message shows both limits with three decimals.
    auto reply = Place("sh510300", "buy", "limit", "4.304", "100");
    EXPECT_EQ(reply["msg"], "委托价格超出涨跌停限制（3.521 - 4.303）");

    // A price that needs its third decimal, crossing the ask: filled at the ask.
    const int64_t bid = day.Ask1() + (day.Ask1() % 10 == 7 ? 6 : 7);
    reply = Place("510300", "buy", "limit", Price(bid), "100000");
    ASSERT_EQ(reply["msg"], "委托已成交") << reply.dump();
    EXPECT_NE(bid % 10, 0);
    EXPECT_EQ(Mills(LastOrder()["price"]), bid);
    EXPECT_EQ(Mills(LastOrder()["avg_price"]), day.Ask1());
    const int64_t amount = day.Ask1() * 100000 / 10;
    EXPECT_EQ(Cents(LastOrder()["amount"]), amount);
    // A fund pays the commission alone: no transfer fee, and no stamp duty on the sale.
    const int64_t commission = std::max<int64_t>(500, (amount * 25 + 50000) / 100000);
    EXPECT_EQ(Cents(LastOrder()["fee"]), commission);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - amount - commission);
    EXPECT_EQ(Account()["positions"][0]["name"], "沪深300ETF");

    clock.Set(kFriday10am + 3 * kDay);
    const int64_t monday = Day("sh510300").Bid1();
    ASSERT_EQ(Place("sh510300", "sell", "market", "0", "100000")["msg"], "委托已成交");
    const int64_t proceeds = monday * 100000 / 10;
    // In whole numbers, 25 / 100000 is the 0.025 % rate and adding 50000 first rounds halves up:
    // 2002000 cents give 50100000 / 100000 = 501. Below the minimum of 500 cents the minimum
    // applies.
    const int64_t sellCommission = std::max<int64_t>(500, (proceeds * 25 + 50000) / 100000);
    EXPECT_EQ(Cents(LastOrder()["fee"]), sellCommission);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - amount - commission + proceeds - sellCommission);
}

TEST_F(CounterRules, ARestingOrderFillsWhenTheMarketReachesIt)
{
    // Three steps of 0.01 yuan below the ask, so the bid does not fill on arrival but lies close
    // enough for the market to come down to it.
    const int64_t limit = Day("sh600000").Ask1() - 30;
    auto reply = Place("sh600000", "buy", "limit", Price(limit), "1000");
    ASSERT_EQ(reply["msg"], "委托已报，等待成交");
    EXPECT_EQ(LastOrder()["status"], "已报");
    // The hold is the whole cost at the limit, fees included, and moves from cash to frozen.
    const int64_t reserve = OrderRules::BuyCost(limit, 1000, StockCode::Board::Main);
    EXPECT_EQ(Cents(Account()["frozen"]), reserve);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - reserve);

    int ticks = 0;
    // The bound keeps the test from running on if the price never falls that far. 5000 seconds
    // from 10:00 end at about 11:23, before the midday break at 11:30.
    while (LastOrder()["status"] == "已报" && ticks < 5000) {
        // Not yet filled: the ask stayed above the limit at every tick so far.
        ASSERT_GT(Day("sh600000").Ask1(), limit);
        Tick();
        ++ticks;
    }
    ASSERT_EQ(LastOrder()["status"], "已成") << "after " << ticks << " ticks";
    EXPECT_LE(Day("sh600000").Ask1(), limit);
    EXPECT_EQ(Mills(LastOrder()["price"]), limit);
    EXPECT_EQ(Mills(LastOrder()["avg_price"]), limit) << "it stood in the book at its limit";
    EXPECT_EQ(Cents(Account()["frozen"]), 0);
    // Cash is the same as while the order rested. Filling at its own limit costs exactly what was
    // held, so nothing comes back.
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash - reserve);
    EXPECT_EQ(Account()["positions"][0]["qty"], 1000);
}

// A resting sale fills when the bid reaches it, at its own limit, while a
// bid the market never reaches rests on.
TEST_F(CounterRules, ARestingSaleFillsWhenTheBidReachesItAndOnlyIt)
{
    // Bought on Friday so that there are shares to sell on Monday; a sale on the same day would be
    // refused.
    ASSERT_TRUE(Place("sh600000", "buy", "market", "0", "500")["ok"].get<bool>());
    clock.Set(kFriday10am + 3 * kDay);
    const int64_t limit = Day("sh600000").Bid1() + 30;
    ASSERT_EQ(Place("sh600000", "sell", "limit", Price(limit), "200")["msg"], "委托已报，等待成交");
    const int64_t low = Day("sh600000").LimitDown();
    ASSERT_EQ(Place("sh600000", "buy", "limit", Price(low), "100")["msg"], "委托已报，等待成交");
    // The bid was placed after the sale and takes index 0, which leaves the sale at 1. Asking
    // afresh on every call shows its present state.
    const auto sale = [&] { return Orders()[1]; };
    int ticks = 0;
    while (sale()["status"] == "已报" && ticks < 5000) {
        ASSERT_LT(Day("sh600000").Bid1(), limit);
        Tick();
        ++ticks;
    }
    ASSERT_EQ(sale()["status"], "已成") << "after " << ticks << " ticks";
    EXPECT_GE(Day("sh600000").Bid1(), limit);
    EXPECT_EQ(Mills(sale()["avg_price"]), limit);
    EXPECT_EQ(LastOrder()["status"], "已报") << "the bid at the lower limit rests on";
    EXPECT_EQ(Account()["positions"][0]["qty"], 300);
    ExpectBooksAddUp();
}

// Prepares an order in every state and one of a second account, then tries to withdraw each. The
// books are checked after every attempt, so a refused withdrawal that moved money or shares would
// be noticed.
TEST_F(CounterRules, OnlyARestingOrderOfTheSameAccountIsCancelled)
{
    ASSERT_TRUE(Place("sh600000", "buy", "market", "0", "1000")["ok"].get<bool>());
    const std::string filled = LastOrder()["order_id"];
    clock.Set(kFriday10am + 3 * kDay); // Monday: Friday's shares may be sold
    const StockDay day = Day("sh600000");
    ASSERT_EQ(Place("sh600000", "buy", "limit", Price(day.LimitDown()), "500")["msg"], "委托已报，等待成交");
    const std::string restingBuy = LastOrder()["order_id"];
    ASSERT_EQ(Place("sh600000", "sell", "limit", Price(day.LimitUp()), "300")["msg"], "委托已报，等待成交");
    const std::string restingSell = LastOrder()["order_id"];
    // Refused because of the 1000 shares the resting sale already holds 300, leaving the 700 named
    // in the status checked at the end.
    ASSERT_FALSE(Place("sh600000", "sell", "market", "0", "5000")["ok"].get<bool>());
    const std::string rejected = LastOrder()["order_id"];
    ASSERT_TRUE(counter.EnsureAccount("other", "secret-2"));
    const std::string otherToken = counter.Login("other", "secret-2", "127.0.0.1").reply["token"];
    // A bid at the lower limit lies below the market and rests, which leaves the second account
    // with money on hold that the first must not be able to release.
    const std::string floor = Price(Day("sz000001").LimitDown());
    ASSERT_EQ(counter.PlaceOrder({"other", otherToken, "sz000001", "buy", "limit", floor, "100"})["msg"],
              "委托已报，等待成交");
    const std::string others = counter.Orders("other", otherToken)["orders"][0]["order_id"];
    const int64_t othersFrozen = Cents(counter.Account("other", otherToken)["frozen"]);
    ASSERT_GT(othersFrozen, 0);
    ExpectBooksAddUp();

    // The order counts: the first case withdraws restingBuy, and the "cancelled" case then tries
    // it again. Another account's order gets the same answer as a number that does not exist. The
    // stale token is refused for the login although restingSell is already withdrawn, so the token
    // is checked first.
    struct Case {
        const char* what;
        std::string orderId;
        std::string token;
        std::string msg;
    } cases[] = {
        {"a resting buy", restingBuy, token, "撤单成功"},
        {"a resting sell", restingSell, token, "撤单成功"},
        // Orders fill whole, so none is ever partly filled: the filled one stands for both.
        {"filled", filled, token, "委托已成交，无法撤单"},
        {"cancelled", restingBuy, token, "委托已撤，无法重复撤单"},
        {"rejected", rejected, token, "废单无法撤单"},
        {"another account's", others, token, "委托编号不存在：" + others},
        {"an id of no order", "999999", token, "委托编号不存在：999999"},
        {"not a number", "12a", token, "委托编号不存在：12a"},
        {"empty", "", token, "委托编号不存在："},
        {"a stale token", restingSell, OtherToken(), "登录已失效或令牌无效，请重新登录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonReply::Object reply = Cancel(c.orderId, c.token);
        EXPECT_EQ(reply, (JsonReply::Object{{"ok", c.msg == "撤单成功"}, {"msg", c.msg}}));
        ExpectBooksAddUp();
    }
    // Newest first: the refused sale, the withdrawn sale, the withdrawn bid, then Friday's
    // purchase.
    const auto orders = Orders();
    EXPECT_EQ(orders[0]["status"], "废单：可用股份不足（可用 700 股）");
    EXPECT_EQ(orders[1]["status"], "已撤");
    EXPECT_EQ(orders[2]["status"], "已撤");
    EXPECT_EQ(orders[3]["status"], "已成");
    EXPECT_EQ(Cents(Account()["frozen"]), 0);
    EXPECT_EQ(Account()["positions"][0]["avail"], 1000);
    EXPECT_EQ(Cents(counter.Account("other", otherToken)["frozen"]), othersFrozen);
    EXPECT_EQ(counter.Orders("other", otherToken)["orders"][0]["status"], "已报");
}

// Leaves a bid and a sale resting on Monday at the two price limits and moves on to Tuesday, when
// both must be withdrawn.
TEST_F(CounterRules, RestingOrdersExpireWithTheirTradingDay)
{
    ASSERT_TRUE(Place("sh600000", "buy", "market", "0", "200")["ok"].get<bool>());
    clock.Set(kFriday10am + 3 * kDay);
    const StockDay day = Day("sh600000");
    ASSERT_EQ(Place("sh600000", "buy", "limit", Price(day.LimitDown()), "100")["msg"], "委托已报，等待成交");
    ASSERT_EQ(Place("sh600000", "sell", "limit", Price(day.LimitUp()), "200")["msg"], "委托已报，等待成交");
    // All 200 shares are tied up by the resting sale.
    EXPECT_EQ(Account()["positions"][0]["avail"], 0);
    const int64_t cash = Cents(Account()["cash"]);

    // Tuesday at 10:00, a new trading day with the market open. MatchResting alone withdraws
    // yesterday's orders; no market tick is needed.
    clock.Set(kFriday10am + 4 * kDay);
    counter.MatchResting();
    EXPECT_EQ(Orders()[0]["status"], "已撤");
    EXPECT_EQ(Orders()[1]["status"], "已撤");
    EXPECT_EQ(Cents(Account()["frozen"]), 0);
    // Cash was read after the bid had taken its hold, so the release adds the full cost at
    // Monday's lower limit, fees included.
    EXPECT_EQ(Cents(Account()["cash"]), cash + OrderRules::BuyCost(day.LimitDown(), 100, StockCode::Board::Main));
    EXPECT_EQ(Account()["positions"][0]["avail"], 200);
}

// A database of an older release may hold codes outside the exchanges'
// ranges, which the market no longer has: a holding in one is shown at
// what it cost, and a resting order for one is withdrawn with what it held.
TEST_F(CounterRules, CodesTheMarketNoLongerHasAreKeptAtCostAndTheirOrdersWithdrawn)
{
    AccountRow account = *store.FindAccount("trader");
    // Written to the store directly, since the counter would not accept an order for this code.
    // 200 shares that cost 200000 cents make 10.00 yuan each.
    store.SavePosition(account.id, PositionRow{"sz004001", 200, 200000, 0, 0, 0});
    OrderRow order;
    order.accountId = account.id;
    order.time = "2026-12-18 09:40:00";
    // Dated to the current trading day; with an older day the order would be withdrawn as expired
    // and the test would say nothing about unknown codes.
    order.day = market.Session().TradingDay(clock.Now());
    order.code = "004001";
    order.stock = "sz004001";
    order.price = 10000;
    order.qty = 100;
    order.reserved = OrderRules::BuyCost(10000, 100, StockCode::Board::Main);
    // Moves the hold from cash to frozen by hand, as placing the order would have done, so that
    // releasing it restores the starting cash exactly.
    account.cash -= order.reserved;
    account.frozen += order.reserved;
    store.SaveFunds(account);
    store.InsertOrder(order);

    counter.MatchResting();
    EXPECT_EQ(LastOrder()["status"], "已撤");
    EXPECT_EQ(Cents(Account()["frozen"]), 0);
    EXPECT_EQ(Cents(Account()["cash"]), Counter::kStartingCash);
    const JsonReply::Object held = Account()["positions"][0];
    EXPECT_EQ(held["code"], "sz004001");
    EXPECT_EQ(held["name"], "sz004001");
    // Without a quote the price shown is the cost per share, 200000 cents over 200 shares, so
    // market value equals cost and the profit is 0.
    EXPECT_EQ(Mills(held["price"]), 10000);
    EXPECT_EQ(Cents(held["market_value"]), 200000);
    EXPECT_EQ(Cents(held["pnl"]), 0);
    // The position was added without paying for it, so its 200000 cents come on top of the full
    // starting cash.
    EXPECT_EQ(Cents(Account()["total_asset"]), Counter::kStartingCash + 200000);
}

// These requests fail before they count as orders, either because a field cannot be read or
// because the login does not hold.
TEST_F(CounterRules, MalformedOrdersAreRefusedWithoutARecord)
{
    // A nullopt field is one missing from the request, which is reported by name. The price step
    // depends on the code: 10.005 is too fine for a stock with steps of 0.01, and 3.9125 too fine
    // for a fund with steps of 0.001. Quantities are plain digits, so "1e3" and a number too large
    // for 64 bits are both refused.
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
        {{"trader", token, "sh510300", "buy", "limit", "3.9125", "100"}, "委托价格须为 0.001 元的整数倍"},
        {{"trader", token, "sh600000", "buy", "limit", "10.0101", "100"}, "委托价格须为 0.01 元的整数倍"},
        {{"trader", token, "sh600000", "buy", "limit", "nan", "100"}, "委托价格无效"},
        {{"trader", token, "sh600000", "buy", "limit", "10", "1e3"}, "委托数量无效"},
        {{"trader", token, "sh600000", "buy", "limit", "10", "99999999999999999999"}, "委托数量无效"},
        {{"trader", OtherToken(), "sh600000", "buy", "limit", "10", "100"}, "登录已失效或令牌无效，请重新登录"},
        {{"trader", "", "sh600000", "buy", "limit", "10", "100"}, "登录已失效或令牌无效，请重新登录"},
    };
    for (const Case& c : cases) {
        const auto reply = counter.PlaceOrder(c.form);
        EXPECT_FALSE(reply["ok"].get<bool>());
        EXPECT_EQ(reply["msg"], c.msg);
    }
    // None of the cases may leave an entry, whereas an order that is well formed but breaks a rule
    // is listed as refused.
    EXPECT_TRUE(Orders().empty());
}

} // namespace
