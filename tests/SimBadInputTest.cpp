// velmora-sim facing malformed requests, oversized bodies and text that
// looks like SQL or JSON: refused with a message or stored literally, and
// the service keeps serving.
#include "api/CounterApi.h"
#include "net/HttpClient.h"
#include "net/JsonReader.h"
#include "net/UrlEncode.h"
#include "session/SessionRecord.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

// Mixes characters with meaning in SQL and in JSON: a single quote, a double quote, semicolons and
// a comment mark. It contains no colon, so it can be joined to its password as "name:password" on
// the simulator's command line.
const std::string kTrickyName = R"(o'brien"; DROP TABLE accounts;--)";

// Each test runs a simulator process of its own, with the tricky account added beside the demo
// one. The session is the shared singleton, so tests that query as an account set Account and
// Token themselves.
class SimBadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.AddArgument("--demo-account");
        sim.AddArgument(kTrickyName + ":pw-2");
        ASSERT_TRUE(sim.Start()) << sim.LastError();
        session.SetApiBase(sim.CounterBase());
    }

    // A form posted as it is, without the terminal's encoding.
    nlohmann::json Post(const std::string& path, const std::string& body, int expectedStatus = 200)
    {
        // Goes around CounterApi, which would encode the values properly. The reply is parsed
        // whatever its status, so error answers must be JSON as well; anything else makes the
        // parse throw and the test fail.
        httplib::Client client("127.0.0.1", sim.CounterPort());
        const auto res = client.Post(path, body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(res);
        // EXPECT_TRUE records a failed connection but carries on, so this return keeps the missing
        // response from being dereferenced.
        if (!res)
            return {};
        EXPECT_EQ(res->status, expectedStatus) << path;
        return nlohmann::json::parse(res->body);
    }

    // Returns the token without storing it in the session; a caller that wants to act as this
    // account must set Account and Token.
    std::string LogIn(const std::string& user, const std::string& pass)
    {
        const auto reply = CounterApi::Login(session, user, pass);
        EXPECT_EQ(reply.kind, CounterApi::CounterReply::Accepted) << reply.message;
        return CounterApi::ReadToken(reply.body);
    }

    SimProcess sim{VELMORA_SIM_PATH};
    SessionRecord& session = SessionRecord::Instance();
};

TEST_F(SimBadInput, MalformedFormsAreRefusedInChinese)
{
    const std::string token = LogIn(sim.DemoUser(), sim.DemoPassword());
    // A valid prefix for placing orders. The rows built on it leave out or spoil one field at a
    // time, so the expected message names exactly that field.
    const std::string auth = "action=place&user=demo&token=" + token;
    // Values are URL-decoded before they are checked: 1%2C5 arrives as "1,5" and is no valid
    // price, and the encoded order number comes back in the message as plain text, 1' OR 1=1. An
    // empty body lacks the action, while a bare "action" with no value counts as an unsupported,
    // empty one. Keywords are case-sensitive, so BUY and CANCEL are refused.
    struct Case {
        std::string path, body, msg;
    } cases[] = {
        {"/api/login.php", "", "缺少参数：action"},
        {"/api/login.php", "action=logout&user=demo&pass=x", "不支持的操作：logout"},
        {"/api/login.php", "action=login&pass=x", "缺少参数：user"},
        {"/api/login.php", "action=login&user=demo", "缺少参数：pass"},
        {"/api/login.php", "\x01\xff%zz&&==&action", "不支持的操作："},
        {"/api/login.php", "action=login&user=demo&pass=" + sim.DemoPassword() + "x", "账号或密码错误"},
        {"/api/order.php", "action=place", "缺少参数：user"},
        {"/api/order.php", "action=place&user=demo", "缺少参数：token"},
        {"/api/order.php", auth + "&side=buy&price_type=limit&price=10&qty=100", "缺少参数：code"},
        {"/api/order.php", auth + "&code=sh600000&price_type=limit&price=10&qty=100", "缺少参数：side"},
        {"/api/order.php", auth + "&code=sh600000&side=buy&price=10&qty=100", "缺少参数：price_type"},
        {"/api/order.php", auth + "&code=sh600000&side=buy&price_type=limit&price=10", "缺少参数：qty"},
        {"/api/order.php", auth + "&code=sh600000&side=buy&price_type=limit&qty=100", "缺少参数：price"},
        {"/api/order.php", auth + "&code=sh600000&side=buy&price_type=limit&price=1%2C5&qty=100", "委托价格无效"},
        {"/api/order.php", auth + "&code=sh600000&side=buy&price_type=limit&price=10&qty=-100", "委托数量必须大于 0"},
        {"/api/order.php", auth + "&code=sh600000&side=BUY&price_type=limit&price=10&qty=100",
         "买卖方向无效：应为 buy 或 sell"},
        {"/api/order.php", "action=place&user=demo&token=" + std::string(64, 'f') +
                               "&code=sh600000&side=buy&price_type=market&price=0&qty=100",
         "登录已失效或令牌无效，请重新登录"},
        {"/api/order.php", "action=cancel&token=" + token + "&order_id=1", "缺少参数：user"},
        {"/api/order.php", "action=cancel&user=demo&order_id=1", "缺少参数：token"},
        {"/api/order.php", "action=cancel&user=demo&token=" + token, "缺少参数：order_id"},
        {"/api/order.php", "action=cancel&user=demo&token=" + std::string(64, 'f') + "&order_id=1",
         "登录已失效或令牌无效，请重新登录"},
        {"/api/order.php", "action=cancel&user=demo&token=" + token + "&order_id=1%27%20OR%201%3D1",
         "委托编号不存在：1' OR 1=1"},
        {"/api/order.php", "action=CANCEL&user=demo&token=" + token + "&order_id=1", "不支持的操作：CANCEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Of the refusals in the table, only an invalid token is answered with 401. The others
        // come back as 200 with ok set to false.
        const bool sessionEnded = c.msg == "登录已失效或令牌无效，请重新登录";
        const nlohmann::json reply = Post(c.path, c.body, sessionEnded ? 401 : 200);
        // The fallback is true, so a reply without an "ok" field fails the check instead of
        // passing as a refusal.
        EXPECT_EQ(reply.value("ok", true), false);
        EXPECT_EQ(reply.value("msg", ""), c.msg);
    }
    httplib::Client client("127.0.0.1", sim.CounterPort());
    for (const char* path : {"/api/account.php?user=demo", "/api/orders.php?token=" }) {
        const auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(nlohmann::json::parse(res->body).value("ok", true), false) << res->body;
    }
}

TEST_F(SimBadInput, HugeBodiesAndUnknownRoutesAreRefusedAndServiceGoesOn)
{
    // 1 << 20 is 1,048,576 filler characters, which with the 18 before them exceed the body limit
    // and bring a 413.
    const nlohmann::json huge = Post("/api/order.php", "action=place&code=" + std::string(1 << 20, 'x'), 413);
    EXPECT_EQ(huge.value("ok", true), false);
    EXPECT_EQ(huge.value("msg", ""), "请求内容过大");
    const nlohmann::json missing = Post("/api/logout.php", "", 404);
    EXPECT_EQ(missing.value("msg", ""), "接口不存在");

    httplib::Client engine("127.0.0.1", sim.EnginePort());
    const auto res = engine.Get("/api/nothing");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // The engine port names its message field "error", where the counter port uses "msg".
    EXPECT_EQ(nlohmann::json::parse(res->body).value("error", ""), "接口不存在");

    EXPECT_FALSE(LogIn(sim.DemoUser(), sim.DemoPassword()).empty()) << "still serving";
}

TEST_F(SimBadInput, QuotesAndSqlInNamesAndCodesAreStoredAndShownLiterally)
{
    session.Account = kTrickyName;
    session.Token = LogIn(kTrickyName, "pw-2");
    // The first code tries to end an SQL string, the second to close a JSON value and slip in a
    // status of its own, and the third is not valid UTF-8.
    const std::string codes[] = {
        "sh600000'); DELETE FROM orders;--",
        R"(a"b\c},{"status":"已成)",
        "\xb2\xe2\xca\xd4", // GBK bytes, not UTF-8
    };
    for (const std::string& code : codes) {
        const auto reply = CounterApi::PlaceOrder(session, {code, false, true, 0, 100});
        // Refused is the expected kind, but the order is still recorded as rejected, which the
        // history below depends on.
        EXPECT_EQ(reply.kind, CounterApi::CounterReply::Refused);
        EXPECT_EQ(reply.message, "证券代码不存在");
    }
    ASSERT_EQ(CounterApi::PlaceOrder(session, {"sh600000", false, true, 0, 100}).kind,
              CounterApi::CounterReply::Accepted);

    const auto history = CounterApi::QueryOrders(session);
    ASSERT_EQ(history.kind, CounterApi::CounterReply::Accepted) << history.message;
    const nlohmann::json parsed = nlohmann::json::parse(history.body);
    const auto orders = CounterApi::ReadOrders(history.body);
    // Three refused orders and one accepted make four, listed newest first: index 0 is the
    // accepted one and index 3 the first code sent.
    ASSERT_EQ(orders.size(), 4u) << history.body;
    EXPECT_EQ(orders[3].code, codes[0]);
    EXPECT_EQ(orders[2].code, codes[1]);
    EXPECT_EQ(orders[2].status, "废单：证券代码不存在");
    // Four invalid bytes become four U+FFFD replacement characters of three bytes each, so the
    // reply remains valid JSON.
    EXPECT_EQ(parsed["orders"][1]["code"], "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(orders[0].status, "已成");

    // The other account is untouched and still logs in.
    session.Account = sim.DemoUser();
    session.Token = LogIn(sim.DemoUser(), sim.DemoPassword());
    EXPECT_TRUE(CounterApi::ReadOrders(CounterApi::QueryOrders(session).body).empty());
    sim.Stop();
    EXPECT_NE(sim.Log().find("user=" + kTrickyName + " 200"), std::string::npos);
}

TEST_F(SimBadInput, ATokenOpensOnlyItsOwnAccount)
{
    const std::string demoToken = LogIn(sim.DemoUser(), sim.DemoPassword());
    // Gives the second account a login of its own, so the refusal below comes from pairing its
    // name with the demo account's token and not from its never having logged in.
    LogIn(kTrickyName, "pw-2");
    session.Account = kTrickyName;
    session.Token = demoToken;
    const auto reply = CounterApi::QueryAccount(session);
    EXPECT_EQ(reply.kind, CounterApi::CounterReply::SessionEnded);
    EXPECT_EQ(reply.message, "登录已失效或令牌无效，请重新登录");
}

TEST_F(SimBadInput, ALineBreakInANameCannotForgeALogLine)
{
    const std::string forged = "x\nvelmora-sim: counter POST /api/forged.php";
    std::string body, error;
    // UrlEncode carries the line break through the form intact, so it is the simulator that has to
    // deal with it when logging the name.
    HttpPost(sim.CounterBase() + "/api/login.php", "action=login&pass=p&user=" + UrlEncode(forged), 9000, body, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(JsonGetString(body, "msg"), "账号或密码错误");
    sim.Stop(); // the line is written once the reply has gone out
    const std::string log = sim.Log();
    // The forged text must not begin a line of its own. The next check finds it still inside the
    // real entry, with the line break replaced by a question mark and the genuine status 200 after
    // it.
    EXPECT_EQ(log.find("\nvelmora-sim: counter POST /api/forged.php"), std::string::npos) << log;
    EXPECT_NE(log.find("user=x?velmora-sim: counter POST /api/forged.php 200"), std::string::npos) << log;
}

} // namespace
