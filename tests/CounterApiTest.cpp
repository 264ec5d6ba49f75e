/*
 * Checks the counter client twice: its pure functions on literal strings first, then the same code
 * over real HTTP against servers on loopback. A request runs from the body and path builders
 * through the transport into Classify, which turns the transport result and the body into a kind
 * and a message; the Read functions then take single fields from the body that the reply carries
 * along. The loopback tests share the one SessionRecord instance with the rest of the process, so
 * their fixture sets account, token and base address before each test. The rule behind most tables
 * is that an order or cancel which may have reached the counter is reported as in doubt and not as
 * a plain failure.
 */
#include "api/CounterApi.h"
#include "api/PeerNumber.h"

#include "net/UrlEncode.h"
#include "platform/TextCodec.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/LoopbackHttpServer.h"
#include "support/RawPeer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <mutex>

using namespace CounterApi;

// Each value is percent-encoded by itself before it is joined, so that a typed & or = cannot open
// a new field: the order id "7&user=x" goes out as 7%26user%3Dx and not as a second user field. A
// space becomes %20 and a literal plus becomes %2B, since a form decoder would read a bare plus as
// a space.
TEST(CounterApi, RequestBodiesAndPaths)
{
    // In the order rows the first flag picks side=sell over buy and the second picks market over
    // limit. The price is printed with three decimals, so 12.3456 goes out as 12.346, and a market
    // order still carries its price as 0.000. The builders do not judge the numbers: a quantity of
    // -5 is written as it stands.
    struct Case {
        std::string built;
        std::string expected;
    } cases[] = {
        {LoginBody("alice", "pw"), "action=login&user=alice&pass=pw"},
        {LoginBody("a&b=c", "p w+"), "action=login&user=a%26b%3Dc&pass=p%20w%2B"},
        {LoginBody("张三", ""), "action=login&user=%E5%BC%A0%E4%B8%89&pass="},
        {PlaceOrderBody("alice", "T/1", {"600000", false, false, 10.0, 100}),
         "action=place&user=alice&token=T%2F1&code=600000&side=buy&price_type=limit&price=10.000&qty=100"},
        {PlaceOrderBody("alice", "T", {"sh600 000", true, true, 0.0, 300}),
         "action=place&user=alice&token=T&code=sh600%20000&side=sell&price_type=market&price=0.000&qty=300"},
        {PlaceOrderBody("a", "t", {"1", false, false, 12.3456, -5}),
         "action=place&user=a&token=t&code=1&side=buy&price_type=limit&price=12.346&qty=-5"},
        {AccountPath("a&b", "tok en"), "/api/account.php?user=a%26b&token=tok%20en"},
        {OrdersPath("alice", "T"), "/api/orders.php?user=alice&token=T"},
        {CancelOrderBody("a&b", "T/1", "42"), "action=cancel&user=a%26b&token=T%2F1&order_id=42"},
        {CancelOrderBody("alice", "T", "7&user=x"), "action=cancel&user=alice&token=T&order_id=7%26user%3Dx"},
    };
    // The checks do not stop at the first mismatch, so one run shows every row that differs.
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// A builder that formatted into a buffer of fixed size would cut the tail off, and the lost part
// would be the code, side, price and quantity that follow the token.
TEST(CounterApi, LongOrderBodyIsBuiltWhole)
{
    // The letter k needs no percent-encoding, so the 600 characters appear unchanged in the
    // expected body.
    std::string token(600, 'k');
    std::string body = PlaceOrderBody("alice", token, {"600000", false, false, 1.5, 100});
    EXPECT_EQ(body, "action=place&user=alice&token=" + token
                        + "&code=600000&side=buy&price_type=limit&price=1.500&qty=100");
}

// The typed password is held by the request alone once it is built: the
// caller's buffer is zeroed, not merely emptied.
TEST(CounterApi, LoginRequestWipesThePassword)
{
    // The text has 42 characters, more than the common standard libraries store inside the string
    // object itself.
    std::string pass = "s3cret pw, long enough to live on the heap";
    // Taken before the call, because afterwards the size is zero and the extent of the old text
    // would be lost.
    const size_t length = pass.size();
    // The call changes pass through a reference, so the caller must not count on the password
    // afterwards; the request's body is where it can still be read.
    NetRequest request = LoginRequest(SessionRecord::Instance(), "alice", pass);
    EXPECT_EQ(request.body, "action=login&user=alice&pass=" + UrlEncode("s3cret pw, long enough to live on the heap"));
    EXPECT_TRUE(request.isPost);
    EXPECT_TRUE(pass.empty());
    // Must hold before the next check reads the buffer. If the string had given its storage back,
    // a view of the old length would reach past what it still owns, hence ASSERT and not EXPECT.
    ASSERT_GE(pass.capacity(), length);
    // The view spans the old length and not the present size of zero, so that bytes left over from
    // the password would show up. Emptying a string alone does not overwrite them.
    EXPECT_EQ(std::string_view(pass.data(), length), std::string(length, '\0'));
}

// One text is read by two rules that may disagree. "1e3" is no price because of the exponent, yet
// its quantity is 1, as the integer reader stops at the e; ".5" is the price 0.5 but the quantity
// 0. The upper bound is exclusive: 9999999.999 is a price and 10000000 is not.
TEST(CounterApi, TypedNumbers)
{
    // A price is a plain decimal of at most three decimals below 1e7;
    // anything else reads as no price. A quantity is what strtol reads.
    struct Case {
        const char* text;
        // Kept apart from the price because PriceFromText gives 0 both for a typed "0" and for
        // text it rejects. Only this flag tells the two apart.
        bool plainPrice;
        double price;
        // Signs and leading blanks are accepted and trailing text is ignored, so " 9.5x" gives 9
        // and "-200" stays negative. Too large a number is held at INT_MAX instead of wrapping:
        // 99999999999 does not fit an int.
        int qty;
    } cases[] = {
        {"10.00", true, 10.0, 10}, {"", false, 0, 0}, {"abc", false, 0, 0}, {" 9.5x", false, 0, 9},
        {"100", true, 100, 100}, {"-200", false, 0, -200}, {"1e3", false, 0, 1},
        {"99999999999", false, 0, INT_MAX}, {"0", true, 0, 0}, {"12.", true, 12, 12}, {".5", true, 0.5, 0},
        {".", false, 0, 0}, {"12.345", true, 12.345, 12}, {"12.3456", false, 0, 12},
        {"9999999.999", true, 9999999.999, 9999999}, {"10000000", false, 0, 10000000},
        {"inf", false, 0, 0}, {"nan", false, 0, 0}, {"1e300", false, 0, 1}, {"0x10", false, 0, 0},
        {"1.2.3", false, 0, 1}, {"+5", false, 0, 5}, {"5 ", false, 0, 5},
    };
    for (const Case& c : cases) {
        // Puts the typed text into each failure message, since the three checks below would
        // otherwise show only the values.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsPlainPriceText(c.text), c.plainPrice);
        // Compares within a few units in the last place, enough for a decimal such as 12.345 that
        // has no exact binary form.
        EXPECT_DOUBLE_EQ(PriceFromText(c.text), c.price);
        EXPECT_EQ(QuantityFromText(c.text), c.qty);
    }
}

// Numbers no account has read as absent: not finite, a price above 1e7, a
// quantity of shares above 1e9. The largest sane ones are kept.
TEST(CounterApi, AbsurdNumbersReadAsAbsent)
{
    // 1e999 is beyond the range of a double, while 1e300 is finite. Both are valid JSON numbers,
    // so the sorting out happens after parsing, by a limit that depends on the field.
    const AccountSummary account = ReadAccount(
        R"({"ok":true,"total_asset":1e999,"cash":-1e999,"market_value":1e300,"pnl":"nan","positions":[)"
        R"({"code":"sh600000","qty":2e9,"avail":1e9,"cost":1e300,"price":1e7,"market_value":"inf","pnl":5}]})");
    EXPECT_TRUE(PeerNumber::IsAbsent(account.total_asset));
    EXPECT_TRUE(PeerNumber::IsAbsent(account.cash));
    // The account's own totals need only be finite. The same 1e300 is kept here but reads as
    // absent in the position's cost below, where the price limit holds.
    EXPECT_DOUBLE_EQ(account.market_value, 1e300);
    EXPECT_TRUE(PeerNumber::IsAbsent(account.pnl));
    // Stops the test if the row is missing, because the next line takes a reference to it.
    ASSERT_EQ(account.positions.size(), 1u);
    const Position& p = account.positions[0];
    // 2e9 shares lie above the limit of 1e9, while the 1e9 in avail lies exactly on it and is
    // kept. The price of 1e7 is kept in the same way, so both limits are inclusive.
    EXPECT_TRUE(PeerNumber::IsAbsent(p.qty));
    EXPECT_DOUBLE_EQ(p.avail, 1e9);
    EXPECT_TRUE(PeerNumber::IsAbsent(p.cost));
    EXPECT_DOUBLE_EQ(p.price, 1e7);
    // A number sent as text meets the same finiteness rule: "inf" in quotes fares no better than
    // an overflowing literal.
    EXPECT_TRUE(PeerNumber::IsAbsent(p.market_value));
    EXPECT_DOUBLE_EQ(p.pnl, 5);

    // The first order breaks a limit in each of its numbers, the second in none. An absurd field
    // does not drop its order: both rows come back.
    const std::vector<OrderRecord> orders = ReadOrders(
        R"({"ok":true,"orders":[{"order_id":"A1","price":2e7,"qty":"5e9","amount":1e999,"filled_qty":1e10,)"
        R"("avg_price":1e301},{"order_id":"A2","price":9.5,"qty":"300 股","amount":2850,"filled_qty":100,)"
        R"("avg_price":9.5}]})");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_TRUE(PeerNumber::IsAbsent(orders[0].price));
    // An order's quantity is held as text for display, so it has no numeric absent value and shows
    // dashes instead. The limit is applied even though "5e9" arrived in quotes.
    EXPECT_EQ(orders[0].qty, "--");
    EXPECT_TRUE(PeerNumber::IsAbsent(orders[0].amount));
    EXPECT_TRUE(PeerNumber::IsAbsent(orders[0].filled_qty));
    // 1e301 is finite and still goes, as an average price obeys the same limit as a price.
    EXPECT_TRUE(PeerNumber::IsAbsent(orders[0].avg_price));
    EXPECT_DOUBLE_EQ(orders[1].price, 9.5);
    // Text that is not purely a number is passed on as the counter wrote it, unit included.
    EXPECT_EQ(orders[1].qty, "300 股");
    EXPECT_DOUBLE_EQ(orders[1].amount, 2850);
    EXPECT_DOUBLE_EQ(orders[1].filled_qty, 100);
}

// The order of the questions matters. A failed transport is judged first, and then the error text
// becomes the message even if a body with its own msg came along. Next the body must be readable,
// which for an order or cancel means a JSON object. Only then does its ok field choose between
// Accepted and Refused.
TEST(CounterApi, Classification)
{
    struct Case {
        Request request;
        bool transportOk;
        // Matters only when the transport failed, and then only for orders and cancels: sent whole
        // means OutcomeUnknown, not sent means Unreachable. A login or query with the same values
        // is Unreachable both times.
        bool requestSent;
        // The ok field is read loosely but not by mere presence: true, 1 and "true" accept, while
        // false and "yes" do not. It must stand at the top level, so an ok inside data counts as
        // none.
        std::string body;
        std::string error;
        CounterReply::Kind kind;
        // Without a msg each request falls back to a text of its own, for instance one for a
        // refused login and another for a refused order. A msg that is present but empty is kept
        // empty. A long one is cut to 511 characters plus an ellipsis, as the row with 100000
        // letters shows.
        std::string message;
    } cases[] = {
        {Request::Login, false, true, R"({"ok":false,"msg":"x"})", "http 500", CounterReply::Unreachable, "http 500"},
        {Request::Account, false, false, "", "send/recv failed", CounterReply::Unreachable, "send/recv failed"},
        // An order that went out whole may have been taken; one that did
        // not cannot have been. Reads and login never are in doubt.
        {Request::PlaceOrder, false, true, "", "send/recv failed", CounterReply::OutcomeUnknown, "send/recv failed"},
        {Request::PlaceOrder, false, true, R"({"ok":false,"msg":"x"})", "http 504", CounterReply::OutcomeUnknown,
         "http 504"},
        {Request::PlaceOrder, false, false, "", "send/recv failed", CounterReply::Unreachable, "send/recv failed"},
        {Request::PlaceOrder, false, false, "", "bad url", CounterReply::Unreachable, "bad url"},
        // A cancel changes the account as an order does.
        {Request::CancelOrder, false, true, "", "send/recv failed", CounterReply::OutcomeUnknown, "send/recv failed"},
        {Request::CancelOrder, false, true, R"({"ok":false,"msg":"x"})", "http 502", CounterReply::OutcomeUnknown,
         "http 502"},
        {Request::CancelOrder, false, false, "", "send/recv failed", CounterReply::Unreachable, "send/recv failed"},
        {Request::CancelOrder, true, true, "<html>200</html>", "", CounterReply::OutcomeUnknown, "应答无法识别"},
        {Request::CancelOrder, true, true, R"({"ok":false})", "", CounterReply::Refused, "柜台返回失败"},
        {Request::CancelOrder, true, true, R"({"ok":false,"msg":"委托已成交，无法撤单"})", "", CounterReply::Refused,
         "委托已成交，无法撤单"},
        {Request::CancelOrder, true, true, R"({"ok":true})", "", CounterReply::Accepted, "撤单成功"},
        {Request::Login, false, true, "", "send/recv failed", CounterReply::Unreachable, "send/recv failed"},
        {Request::Account, false, true, "", "http 502", CounterReply::Unreachable, "http 502"},
        {Request::Orders, false, true, "", "send/recv failed", CounterReply::Unreachable, "send/recv failed"},
        {Request::Login, true, true, R"({"ok":false,"msg":"密码错误"})", "", CounterReply::Refused, "密码错误"},
        // A peer's message is shown without its controls and cut short.
        {Request::Login, true, true, R"({"ok":false,"msg":"密码\u202E错误\u0007\r\n"})", "", CounterReply::Refused,
         "密码错误"},
        {Request::PlaceOrder, true, true, R"({"ok":false,"msg":")" + std::string(100000, 'w') + "\"}", "",
         CounterReply::Refused, std::string(511, 'w') + "\u2026"},
        {Request::Login, true, true, R"({"ok":false})", "", CounterReply::Refused, "账号或密码错误"},
        {Request::PlaceOrder, true, true, R"({"ok":false})", "", CounterReply::Refused, "柜台返回失败"},
        {Request::Account, true, true, R"({"ok":false})", "", CounterReply::Refused, "未知错误"},
        {Request::Orders, true, true, R"({"ok":"yes"})", "", CounterReply::Refused, "未知错误"},
        {Request::Orders, true, true, "<html>502</html>", "", CounterReply::Refused, "未知错误"},
        {Request::Account, true, true, R"({"data":{"ok":true}})", "", CounterReply::Refused, "未知错误"},
        // Only a JSON object is the counter's word on an order.
        {Request::PlaceOrder, true, true, "<html>200</html>", "", CounterReply::OutcomeUnknown, "应答无法识别"},
        {Request::PlaceOrder, true, true, "Warning: x {\"ok\":true}", "", CounterReply::OutcomeUnknown,
         "应答无法识别"},
        {Request::PlaceOrder, true, true, "\xEF\xBB\xBF {\"ok\":false}", "", CounterReply::Refused, "柜台返回失败"},
        {Request::PlaceOrder, true, true, R"({"ok":true})", "", CounterReply::Accepted, "已受理"},
        {Request::PlaceOrder, true, true, R"({"ok":1,"msg":""})", "", CounterReply::Accepted, ""},
        {Request::Login, true, true, R"({"ok":"true","msg":"欢迎"})", "", CounterReply::Accepted, "欢迎"},
        {Request::Account, true, true, "{\"ok\":false,\"msg\":\"" + TextCodec::Utf8ToGbk("余额不足") + "\"}", "",
         CounterReply::Refused, "余额不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + c.error);
        CounterReply reply = Classify(c.request, c.transportOk, c.requestSent, c.body, c.error);
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.message, c.message);
        // The body comes back byte for byte in every outcome, with any byte-order mark and in its
        // old encoding, although the message has been converted to UTF-8. Whoever reads fields
        // from it later has to cope with both.
        EXPECT_EQ(reply.body, c.body);
    }
}

// HTTP 401 ends the session for every counter request but the login, which
// has no session yet: an order so answered was refused, not lost on the way.
TEST(CounterApi, Http401EndsTheSession)
{
    // The status alone ends the session; the body only supplies the message. An empty or HTML body
    // therefore gives the fallback text, and a msg with a control character in it loses just that
    // character. A 403 gets no such treatment, so an order answered with it stays in doubt.
    struct Case {
        Request request;
        int status;
        std::string body;
        CounterReply::Kind kind;
        std::string message;
    } cases[] = {
        {Request::PlaceOrder, 401, R"({"ok":false,"msg":"登录已失效或令牌无效，请重新登录"})",
         CounterReply::SessionEnded, "登录已失效或令牌无效，请重新登录"},
        {Request::CancelOrder, 401, "", CounterReply::SessionEnded, "登录已失效，请重新登录"},
        {Request::Account, 401, "<html>401</html>", CounterReply::SessionEnded, "登录已失效，请重新登录"},
        {Request::Orders, 401, R"({"ok":false,"msg":"x\u0007y"})", CounterReply::SessionEnded, "xy"},
        {Request::Login, 401, R"({"ok":false,"msg":"no"})", CounterReply::Unreachable, "http 401"},
        {Request::PlaceOrder, 403, R"({"ok":false,"msg":"no"})", CounterReply::OutcomeUnknown, "http 403"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // Stands in for what the transport hands back on an HTTP error. Members not set here keep
        // their defaults, and the login row shows that such a result counts as a failed transport.
        NetResult result;
        result.body = c.body;
        // The same wording that the loopback tests get from real servers, such as "http 504".
        result.error = "http " + std::to_string(c.status);
        result.requestSent = true;
        result.status = c.status;
        // This overload takes the whole result because the status is needed; the one with separate
        // arguments has no parameter for it.
        const CounterReply reply = Classify(c.request, result);
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.message, c.message);
    }
}

// PHP counters send a UTF-8 byte-order mark before the reply when a
// script was saved with one; the reply reads as if it were not there.
TEST(CounterApi, RepliesAfterAByteOrderMark)
{
    // A std::string and not a bare literal, so that the plus signs in the table below join
    // strings.
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        Request request;
        std::string body;
        CounterReply::Kind kind;
        std::string message;
        // Reads one value back out of the raw reply body. The mark is still in there, so Classify
        // and each reader must skip it independently; a fix in only one of them would fail here.
        std::function<std::string(const std::string&)> field;
        std::string value;
    } cases[] = {
        {"login", Request::Login, bom + R"({"ok":true,"token":"T1","msg":"欢迎"})", CounterReply::Accepted, "欢迎",
         ReadToken, "T1"},
        {"order", Request::PlaceOrder, bom + "\r\n" + R"({"ok":true,"order_id":"A9"})", CounterReply::Accepted,
         "已受理", ReadOrderId, "A9"},
        {"refused order", Request::PlaceOrder, bom + R"({"ok":false,"msg":"资金不足"})", CounterReply::Refused,
         "资金不足", ReadOrderId, "-"},
        {"account", Request::Account,
         bom + R"({"ok":true,"cash":"12.5","positions":[{"code":"sh600000","qty":300}]})", CounterReply::Accepted,
         "未知错误",
         [](const std::string& body) {
             // Flattens the account into one line so that it fits the table's single expected
             // string. Cash sent as the text "12.5" is printed by to_string with six decimals,
             // hence 12.500000.
             AccountSummary a = ReadAccount(body);
             std::string rows;
             // The quantity is cast to int first; as a double it would print as 300.000000.
             for (const Position& p : a.positions)
                 rows += " " + p.code + ":" + std::to_string(static_cast<int>(p.qty));
             return std::to_string(a.cash) + rows;
         },
         "12.500000 sh600000:300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CounterReply reply = Classify(c.request, true, true, c.body, "");
        EXPECT_EQ(reply.kind, c.kind);
        // The account row is accepted and yet carries the fallback text for an unknown error,
        // because its reply has no msg. Callers must go by the kind and not by the message.
        EXPECT_EQ(reply.message, c.message);
        // Uses the body from the reply and not the one from the table, as real callers do.
        EXPECT_EQ(c.field(reply.body), c.value);
    }
}

// A missing token reads as an empty string but a missing order id as a dash, so the two need
// different tests for absence.
TEST(CounterApi, LoginAndOrderFields)
{
    EXPECT_EQ(ReadToken(R"({"ok":true,"token":"abc"})"), "abc");
    EXPECT_EQ(ReadToken(R"({"ok":true,"token":""})"), "");
    // Only the top level is searched. A token found deeper could belong to something else, and
    // here it reads as none.
    EXPECT_EQ(ReadToken(R"({"ok":true,"data":{"token":"nested"}})"), "");
    EXPECT_EQ(ReadOrderId(R"({"ok":true,"order_id":"O-17"})"), "O-17");
    // Counters may send the id as a number; it becomes text, so later code has one type to handle.
    EXPECT_EQ(ReadOrderId(R"({"ok":true,"order_id":42})"), "42");
    EXPECT_EQ(ReadOrderId(R"({"ok":true})"), "-");
}

// Covers a full position, one with only a code, a reply with no data at all and a reply in GBK.
// Numbers may come bare or in quotes: cash and the first quantity are text here, and both are read
// as numbers.
TEST(CounterApi, AccountReply)
{
    // Positions first: the summary still comes from the top level.
    AccountSummary a = ReadAccount(
        R"({"ok":true,"positions":[{"code":"sh600000","name":"浦发银行","qty":"300","avail":200,)"
        R"("cost":9.8,"price":10.5,"market_value":3150,"pnl":210},{"code":"sz300905"}],)"
        R"("total_asset":100000.5,"cash":"96850.5","market_value":3150,"pnl":-12.25})");
    EXPECT_DOUBLE_EQ(a.total_asset, 100000.5);
    EXPECT_DOUBLE_EQ(a.cash, 96850.5);
    // The position has a market_value and a pnl of its own, and it comes first. A search for the
    // first matching name in the text would return its pnl of 210 in place of the account's
    // -12.25.
    EXPECT_DOUBLE_EQ(a.market_value, 3150);
    EXPECT_DOUBLE_EQ(a.pnl, -12.25);
    ASSERT_EQ(a.positions.size(), 2u);
    const Position& p = a.positions[0];
    EXPECT_EQ(p.code, "sh600000");
    EXPECT_EQ(p.name, "浦发银行");
    EXPECT_DOUBLE_EQ(p.qty, 300);
    EXPECT_DOUBLE_EQ(p.avail, 200);
    EXPECT_DOUBLE_EQ(p.cost, 9.8);
    EXPECT_DOUBLE_EQ(p.price, 10.5);
    EXPECT_DOUBLE_EQ(p.market_value, 3150);
    EXPECT_DOUBLE_EQ(p.pnl, 210);
    const Position& q = a.positions[1];
    EXPECT_EQ(q.code, "sz300905");
    EXPECT_EQ(q.name, "");
    // A single sum covers six fields. A number that was not sent reads as 0, in contrast to one
    // that was sent but is absurd, which reads as absent.
    EXPECT_EQ(q.qty + q.avail + q.cost + q.price + q.market_value + q.pnl, 0);

    // No positions list is no error: the summary is all zero and the list empty.
    AccountSummary bare = ReadAccount(R"({"ok":true})");
    EXPECT_EQ(bare.total_asset + bare.cash + bare.market_value + bare.pnl, 0);
    EXPECT_TRUE(bare.positions.empty());

    // The whole reply is converted, as a counter working in GBK would send it. The name must still
    // come out in UTF-8, which the comparison with the literal shows.
    std::string gbk = TextCodec::Utf8ToGbk(R"({"ok":true,"positions":[{"name":"平安银行"}]})");
    AccountSummary old = ReadAccount(gbk);
    ASSERT_EQ(old.positions.size(), 1u);
    EXPECT_EQ(old.positions[0].name, "平安银行");
}

// Three orders of falling completeness: one with all its fields, one with a few and an empty
// object. The last still counts as an order and gets defaults, so the number of rows matches what
// the counter sent.
TEST(CounterApi, OrdersReply)
{
    std::vector<OrderRecord> orders = ReadOrders(
        R"({"ok":true,"orders":[{"time":"09:31:05","code":"sh600000","side":"sell","price_type":"market",)"
        R"("price":"10.2","qty":"1,000","amount":10200,"status":"已成交","order_id":"17","filled_qty":"1000",)"
        R"("avg_price":10.19},{"side":"BUY","qty":200,"filled_qty":0},{}]})");
    ASSERT_EQ(orders.size(), 3u);
    const OrderRecord& o = orders[0];
    EXPECT_EQ(o.time, "09:31:05");
    EXPECT_EQ(o.code, "sh600000");
    EXPECT_TRUE(o.IsSell());
    EXPECT_TRUE(o.IsMarket());
    EXPECT_DOUBLE_EQ(o.price, 10.2);
    // Quantity keeps its thousands comma because it is held as text, while filled_qty, sent as
    // "1000", is turned into a number.
    EXPECT_EQ(o.qty, "1,000");
    EXPECT_DOUBLE_EQ(o.amount, 10200);
    EXPECT_EQ(o.status, "已成交");
    EXPECT_EQ(o.order_id, "17");
    EXPECT_TRUE(o.has_fills);
    EXPECT_DOUBLE_EQ(o.filled_qty, 1000);
    EXPECT_DOUBLE_EQ(o.avg_price, 10.19);
    // Fills are shown only when the counter sends both of their fields.
    EXPECT_FALSE(orders[1].has_fills);

    // The reply has "BUY" in capitals and no price_type.
    EXPECT_FALSE(orders[1].IsSell());
    // Only ASCII letters fold: a full-width or padded word is no sale.
    auto order = [](const char* side, const char* priceType) {
        // Builds a record directly, without JSON, so that only the comparison of the two words is
        // tested.
        OrderRecord record;
        record.side = side;
        record.price_type = priceType;
        return record;
    };
    for (const char* side : {"SELL", "Sell", "sElL"})
        EXPECT_TRUE(order(side, "limit").IsSell()) << side;
    // The padded word, the full-width one and the shortened one must all fail: the whole word has
    // to match, with no trimming and no prefix rule.
    for (const char* side : {"sell ", "\xEF\xBD\x93\xEF\xBD\x85\xEF\xBD\x8C\xEF\xBD\x8C", "sel"})
        EXPECT_FALSE(order(side, "limit").IsSell()) << side;
    EXPECT_TRUE(order("buy", "MARKET").IsMarket());
    EXPECT_FALSE(order("buy", "limit").IsMarket());
    // A bare number is turned into text without decimals.
    EXPECT_EQ(orders[1].qty, "200");

    // Defaults are not all empty: the price type becomes limit and the quantity "0", so an order
    // without details is never taken for a market order.
    const OrderRecord& empty = orders[2];
    EXPECT_EQ(empty.order_id + empty.time + empty.code + empty.side + empty.status, "");
    EXPECT_FALSE(empty.has_fills);
    EXPECT_EQ(empty.filled_qty + empty.avg_price, 0);
    EXPECT_EQ(empty.price_type, "limit");
    EXPECT_FALSE(empty.IsMarket());
    EXPECT_EQ(empty.qty, "0");
    EXPECT_EQ(empty.price + empty.amount, 0);

    // A reply without the list and one with an empty list look the same to the caller. Whether the
    // request was accepted has to come from Classify.
    EXPECT_TRUE(ReadOrders(R"({"ok":true})").empty());
    EXPECT_TRUE(ReadOrders(R"({"ok":true,"orders":[]})").empty());
}

// The five requests as a counter on loopback receives them.
class CounterOnLoopback : public ::testing::Test {
protected:
    // Routes are registered before Start, so no request can meet a path without a handler. The
    // handlers run on the server's side, which is why they store what they saw through Record and
    // make no checks themselves.
    void SetUp() override
    {
        server.Routes().Post("/api/login.php", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.body);
            res.set_content(R"({"ok":true,"token":"tok&1","msg":"欢迎"})", "application/json");
        });
        // Orders and cancels share this path; the action field in the body tells them apart.
        server.Routes().Post("/api/order.php", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.body);
            res.set_content(R"({"ok":true,"order_id":"A1"})", "application/json");
        });
        // Answers with a readable JSON refusal under status 500, so a client that looked at the
        // body first would report "db down" instead of the HTTP error.
        server.Routes().Get("/api/account.php", [this](const httplib::Request& req, httplib::Response& res) {
            // The target is the path with its raw query, still percent-encoded, so the test sees
            // exactly what was sent.
            Record(req.target);
            res.status = 500;
            res.set_content(R"({"ok":false,"msg":"db down"})", "application/json");
        });
        server.Routes().Get("/api/orders.php", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.target);
            res.set_content(R"({"ok":false,"msg":"令牌已失效"})", "application/json");
        });
        server.Start();
        // Both values contain an ampersand, so a request that forgot to encode either would show a
        // broken field.
        session.Account = "alice&bob";
        session.Token = "tok&1";
        // The double slash is given on purpose with the base: the recorded targets begin with a
        // single slash, so surplus ones must not reach the wire.
        session.SetApiBase(server.Url("//"));
    }

    // The server's threads record what they read; the test reads it after
    // the reply, through the lock, so that the hand-over is a visible one.
    void Record(const std::string& request)
    {
        std::lock_guard lock(seenMutex);
        seenRequest = request;
    }
    std::string Seen()
    {
        // Returns a copy made under the lock, so the caller can compare it after the lock is gone.
        std::lock_guard lock(seenMutex);
        return seenRequest;
    }

    // A reference to the process-wide object, not a copy. Whatever a test changes stays there
    // after it, and SetUp is what puts it right for the next one.
    SessionRecord& session = SessionRecord::Instance();
    std::mutex seenMutex;
    // Holds the latest request alone, so a test must look before it sends another. Empty means
    // that nothing arrived, as each test gets a fresh fixture.
    std::string seenRequest;
    // Last, so that its thread has stopped before the members it uses go.
    LoopbackHttpServer server;
};

// Each reply is followed by a look at the recorded request, and the order cannot be swapped
// because the next request overwrites it.
TEST_F(CounterOnLoopback, FiveRequestsOnTheWire)
{
    CounterReply login = Login(session, "alice&bob", "p w");
    EXPECT_EQ(login.kind, CounterReply::Accepted);
    EXPECT_EQ(Seen(), "action=login&user=alice%26bob&pass=p%20w");
    // The token comes back unencoded; encoding happens afresh whenever it is put into a request.
    EXPECT_EQ(ReadToken(login.body), "tok&1");

    CounterReply order = PlaceOrder(session, {"600000", true, false, 10, 100});
    EXPECT_EQ(order.kind, CounterReply::Accepted);
    EXPECT_EQ(order.message, "已受理");
    EXPECT_EQ(Seen(), "action=place&user=alice%26bob&token=tok%261&code=600000&side=sell&price_type=limit"
                    "&price=10.000&qty=100");
    EXPECT_EQ(ReadOrderId(order.body), "A1");

    // The id is encoded as well: A1&2 travels as A1%262.
    CounterReply cancel = CancelOrder(session, "A1&2");
    EXPECT_EQ(cancel.kind, CounterReply::Accepted);
    EXPECT_EQ(cancel.message, "撤单成功");
    EXPECT_EQ(Seen(), "action=cancel&user=alice%26bob&token=tok%261&order_id=A1%262");

    CounterReply account = QueryAccount(session);
    EXPECT_EQ(account.kind, CounterReply::Unreachable);
    EXPECT_EQ(account.message, "http 500");
    EXPECT_EQ(Seen(), "/api/account.php?user=alice%26bob&token=tok%261");

    // Status 200 with ok false is a definite refusal with the counter's own words, unlike the 500
    // just before.
    CounterReply orders = QueryOrders(session);
    EXPECT_EQ(orders.kind, CounterReply::Refused);
    EXPECT_EQ(orders.message, "令牌已失效");
    EXPECT_EQ(Seen(), "/api/orders.php?user=alice%26bob&token=tok%261");
}

TEST_F(CounterOnLoopback, UnreachableCounter)
{
    // Stays in scope for the whole test, so the port number remains tied to it while the request
    // is made.
    ClosedPort closed;
    session.SetApiBase("http://127.0.0.1:" + std::to_string(closed.Port()));
    CounterReply reply = QueryOrders(session);
    EXPECT_EQ(reply.kind, CounterReply::Unreachable);
    EXPECT_EQ(reply.message, "send/recv failed");
    // The fixture's server is still running, so a request that went to the old base address would
    // have been recorded here.
    EXPECT_TRUE(Seen().empty());
}

// Counters that give no definite answer. An order the counter had whole
// may have been placed; one that never got through cannot have been; a
// login or a query is never in doubt.
TEST_F(CounterOnLoopback, RequestsWithoutADefiniteAnswer)
{
    // Reads the request and then resets the connection, so the client knows it sent everything but
    // gets no answer.
    RawPeer reset({RawPeer::Read(), RawPeer::Reset()});
    RawPeer gateway(RawPeer::Answer("HTTP/1.1 504 Gateway Timeout\r\nContent-Length: 2\r\n\r\n{}"));
    // With no Content-Length and Connection: close, the body ends only when the connection does.
    // The peer keeps sending blocks of 65536 blanks, so the client's own size limit has to end the
    // exchange.
    RawPeer endless({RawPeer::Read(), RawPeer::Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"),
                     RawPeer::Repeat(std::string(0x10000, ' '))});
    ClosedPort closed;
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.Port());
    // The lambdas in the table hold this ticket by reference, so it has to outlive the loop.
    const OrderTicket ticket{"600000", false, false, 10, 100};
    struct Case {
        const char* name;
        std::string base;
        // A callable and not a finished reply, because the base address is set per row just before
        // the call. Sent while the table was being built, every request would have gone to the
        // fixture's own server.
        std::function<CounterReply()> send;
        CounterReply::Kind kind;
        std::string message;
    } cases[] = {
        {"order, reset after it was read", reset.Url(""), [&] { return PlaceOrder(session, ticket); },
         CounterReply::OutcomeUnknown, "send/recv failed"},
        {"order, gateway time-out", gateway.Url(""), [&] { return PlaceOrder(session, ticket); },
         CounterReply::OutcomeUnknown, "http 504"},
        {"order, refused", refused, [&] { return PlaceOrder(session, ticket); }, CounterReply::Unreachable,
         "send/recv failed"},
        {"order, a reply that never ends", endless.Url(""), [&] { return PlaceOrder(session, ticket); },
         CounterReply::OutcomeUnknown, "reply too large"},
        {"cancel, reset after it was read", reset.Url(""), [&] { return CancelOrder(session, "A1"); },
         CounterReply::OutcomeUnknown, "send/recv failed"},
        {"cancel, gateway time-out", gateway.Url(""), [&] { return CancelOrder(session, "A1"); },
         CounterReply::OutcomeUnknown, "http 504"},
        {"cancel, refused", refused, [&] { return CancelOrder(session, "A1"); }, CounterReply::Unreachable,
         "send/recv failed"},
        {"login, reset after it was read", reset.Url(""), [&] { return Login(session, "alice", "pw"); },
         CounterReply::Unreachable, "send/recv failed"},
        {"account, reset after it was read", reset.Url(""), [&] { return QueryAccount(session); },
         CounterReply::Unreachable, "send/recv failed"},
        {"orders, gateway time-out", gateway.Url(""), [&] { return QueryOrders(session); },
         CounterReply::Unreachable, "http 504"},
        {"orders, a reply that never ends", endless.Url(""), [&] { return QueryOrders(session); },
         CounterReply::Unreachable, "reply too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetApiBase(c.base);
        CounterReply reply = c.send();
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.message, c.message);
    }
    // Every request but the refused one reached its peer whole.
    EXPECT_EQ(reset.Requests().size(), 4u);
    // Three requests went here: order, cancel and order list. The exact count also shows that none
    // was repeated, which for an order could mean buying twice.
    EXPECT_EQ(gateway.Requests().size(), 3u);
    EXPECT_EQ(endless.Requests().size(), 2u);
}

// An order history of a few MiB is a real account's; an order reply of
// that size is not one.
TEST_F(CounterOnLoopback, ListRepliesTakeTheLargeSizeLimit)
{
    // 2 << 20 is 2097152, so the padding alone is 2 MiB. The reply is otherwise valid and says ok,
    // which leaves its size as the only reason to turn it down.
    const std::string body = R"({"ok":true,"msg":"ok","orders":[],"pad":")" + std::string(2 << 20, 'p') + "\"}";
    RawPeer big(RawPeer::Answer("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
                                + body));
    session.SetApiBase(big.Url(""));
    CounterReply orders = QueryOrders(session);
    EXPECT_EQ(orders.kind, CounterReply::Accepted);
    // The length shows that the list arrived uncut.
    EXPECT_EQ(orders.body.size(), body.size());
    CounterReply order = PlaceOrder(session, OrderTicket{"600000", false, false, 10, 100});
    // The order was sent whole and its answer was dropped for its size, so the ok inside it is not
    // believed and the outcome stays open.
    EXPECT_EQ(order.kind, CounterReply::OutcomeUnknown);
    EXPECT_EQ(order.message, "reply too large");
}
