#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "EndToEndWait.h"
#include "KitPixels.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "platform/TokenVault.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsRiseFall.h"
#include "support/ClosedPort.h"
#include "support/RawPeer.h"
#include "support/TempDir.h"
#include "ui/kit/KsButton.h"
#include "ui/pages/VelCancelConfirm.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelOrderConfirmDlg.h"
#include "ui/pages/VelQuoteLine.h"
#include "ui/pages/VelTradePage.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"

namespace {

const QString kInProgress = QStringLiteral("正在提交委托...");

// Holds the request a service is answering until Release() (or, so that no
// test can hang on it, for 8 seconds, within every time limit involved).
class Hold {
public:
    void Wait()
    {
        // Set before the wait begins, so a test that sees it knows the request has arrived and its
        // reply is being kept back.
        held = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!m_released && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void Release() { m_released = true; }

    // Written on the service's thread and read on the test's, hence atomic. It is not reset by
    // Release(): it says that a request got here, not that it is still waiting.
    std::atomic<bool> held{false};

private:
    std::atomic<bool> m_released{false};
};

class VelTradePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is a singleton that outlives a test, and several tests change its account,
        // token or addresses. Setting these fields again here keeps one test's leftovers out of
        // the next.
        SessionRecord& session = SessionRecord::Instance();
        session.SetApiBase(m_counter.Url());
        // The page asks for the book of its code; no engine runs here.
        session.SetEngineAddress("127.0.0.1", m_noEngine.Port());
        session.Account = "alice";
        // The ampersand would split the form body if it were sent raw; the expected bodies carry
        // it as t%26k.
        session.Token = "t&k";
        m_page = std::make_unique<CVelTradePage>(&m_host);
        m_host.Show(m_page.get());
        // Paint events reach only an exposed window, and the test that watches for the in-progress
        // notice depends on them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }

    // One filled-in form, with the texts as they are typed. side is a list index, 0 to buy and 1
    // to sell; priceType is 0 for a limit order and 1 for a market order.
    struct Entry {
        QString code;
        int side;
        int priceType;
        QString price;
        QString qty;
    };

    void Fill(const Entry& entry)
    {
        Type(IDC_TRADE_CODE, entry.code);
        Choose(IDC_TRADE_SIDE, entry.side);
        Choose(IDC_TRADE_PRICE_TYPE, entry.priceType);
        Type(IDC_TRADE_PRICE, entry.price);
        Type(IDC_TRADE_QTY, entry.qty);
    }

    // Clears the field first because key clicks add to what is there: typing 300 into a field that
    // holds 100 would not leave 300. An empty text just leaves the field empty.
    void Type(int id, const QString& text)
    {
        auto* field = m_page->Item<QLineEdit>(id);
        field->clear();
        QTest::keyClicks(field, text);
    }

    // Picks an entry of a drop-down list the way the keyboard does.
    void Choose(int id, int index)
    {
        auto* combo = m_page->Item<QComboBox>(id);
        // At most one of the two loops runs. The index must exist in the list: the loop ends only
        // when the selection gets there, and in a list of two the Down key never reaches index 2.
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    QPushButton* Submit() const { return m_page->Item<QPushButton>(IDC_TRADE_SUBMIT); }
    // Clicks 提交委托 and waits until the page has the outcome: at once for
    // a form that fails its checks, else when the counter's reply is in.
    void ClickSubmit()
    {
        QTest::mouseClick(Submit(), Qt::LeftButton);
        // This relies on the page showing the notice or blocking itself before mouseClick()
        // returns. If it did so later, the text of the previous order would end the wait at once.
        // Both conditions are needed so that the next click is neither ignored nor judged by an
        // unfinished result.
        ASSERT_TRUE(WaitUntil([this] { return Result() != kInProgress && !VelInputBlock::IsBlocked(m_page.get()); }));
    }
    QString Result() const { return m_page->Item<QLabel>(IDC_TRADE_RESULT)->text(); }

    PageTestService m_counter{true, "/api/order.php"};
    ClosedPort m_noEngine;
    PageHostWindow m_host;
    // Declared after m_host so that it is destroyed first. The page has the host as its parent; if
    // the host went first it would delete the page, and the unique_ptr would then delete it a
    // second time.
    std::unique_ptr<CVelTradePage> m_page;
};

TEST_F(VelTradePageTest, InitialFormAndAccountLine)
{
    EXPECT_EQ(m_page->Item<QLineEdit>(IDC_TRADE_CODE)->text(), QStringLiteral("sh600000"));
    EXPECT_EQ(m_page->Item<QLineEdit>(IDC_TRADE_PRICE)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(m_page->Item<QLineEdit>(IDC_TRADE_QTY)->text(), QStringLiteral("100"));
    auto* side = m_page->Item<QComboBox>(IDC_TRADE_SIDE);
    ASSERT_EQ(side->count(), 2);
    EXPECT_EQ(side->itemText(0), QStringLiteral("买入"));
    EXPECT_EQ(side->itemText(1), QStringLiteral("卖出"));
    EXPECT_EQ(side->currentIndex(), 0);
    auto* type = m_page->Item<QComboBox>(IDC_TRADE_PRICE_TYPE);
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->itemText(0), QStringLiteral("限价委托"));
    EXPECT_EQ(type->itemText(1), QStringLiteral("市价委托"));
    EXPECT_EQ(type->currentIndex(), 0);

    auto* account = m_page->Item<QLabel>(IDC_TRADE_ACCOUNT);
    EXPECT_EQ(account->text(),
              QStringLiteral("委托经 Web 柜台 API 提交至虚拟账户撮合；交易时段、涨跌停与 T+1 规则由柜台校验。"));
    m_page->OnPageActivated();
    EXPECT_EQ(account->text(), QStringLiteral("当前账号：alice（委托经 Web 柜台撮合）"));
    SessionRecord::Instance().Token.clear();
    m_page->OnPageActivated();
    EXPECT_EQ(account->text(), QStringLiteral("离线体验模式：仅可浏览行情，下单需先登录柜台账号"));

    m_page->resize(900, 500);
    EXPECT_EQ(m_page->Item(IDC_TRADE_RESULT)->geometry(), QRect(240, 20, 644, 160));
    EXPECT_EQ(m_page->Item(IDC_TRADE_ACCOUNT)->geometry(), QRect(240, 200, 644, 60));
    EXPECT_EQ(Submit()->geometry(), QRect(16, 230, 88, 28));
    EXPECT_EQ(m_page->Item(IDC_TRADE_SIDE)->geometry(), QRect(92, 72, 120, 26));
    EXPECT_EQ(m_page->Item(IDC_TRADE_QTY_LABEL)->geometry(), QRect(16, 172, 76, 18));
    EXPECT_EQ(m_page->Item(IDC_TRADE_QUOTE)->geometry(), QRect(16, 44, 212, 20));
    EXPECT_EQ(m_page->Item(IDC_TRADE_SHARE_QUARTER)->geometry(), QRect(166, 198, 46, 24));
}

TEST_F(VelTradePageTest, ChecksComeInOrderAndSendNothing)
{
    const QString noCode = QStringLiteral("请输入股票代码");
    const QString guest = QStringLiteral("离线体验模式不可下单。\r\n请在“设置”中登录柜台账号后再交易。");
    const QString index = QStringLiteral("指数不可交易");
    const QString price = QStringLiteral("限价委托价格必须大于 0");
    const QString format = QStringLiteral("委托价格格式无效");
    const QString qty = QStringLiteral("委托数量必须为 100 的正整数倍");
    struct Case {
        bool guestMode;
        Entry entry;
        QString message;
    } cases[] = {
        {false, {"   ", 0, 0, "10", "100"}, noCode},
        {true, {"", 0, 0, "0", "0"}, noCode},
        {true, {"sh600000", 0, 0, "0", "0"}, guest},
        // An index is refused before its price is read; the bank under the
        // same digits is not.
        {true, {"sh000001", 0, 0, "0", "0"}, guest},
        {false, {"sh000001", 0, 0, "0", "0"}, index},
        {false, {"SZ399001", 1, 1, "", "100"}, index},
        {false, {"399006", 0, 0, "10", "100"}, index},
        {false, {"bj899050", 0, 0, "abc", "0"}, index},
        {false, {"sz000001", 0, 0, "0", "100"}, price},
        {false, {"sh600000", 0, 0, "0", "150"}, price},
        {false, {"sh600000", 0, 0, "", "100"}, price},
        {false, {"sh600000", 0, 0, "0.000", "100"}, price},
        {false, {"sh600000", 1, 0, "abc", "100"}, format},
        {false, {"sh600000", 0, 0, "-1", "100"}, format},
        {false, {"sh600000", 0, 0, "inf", "100"}, format},
        {false, {"sh600000", 0, 0, "1e300", "100"}, format},
        {false, {"sh600000", 0, 0, "0x10", "100"}, format},
        {false, {"sh600000", 0, 0, "10.0001", "100"}, format},
        {false, {"sh600000", 0, 0, "10000000", "100"}, format},
        {false, {"sh600000", 0, 0, "10", "0"}, qty},
        {false, {"sh600000", 0, 0, "10", "50"}, qty},
        {false, {"sh600000", 0, 0, "10", "150"}, qty},
        {false, {"sh600000", 0, 0, "10", ""}, qty},
        {false, {"sh600000", 0, 1, "", "50"}, qty},
    };
    for (const Case& c : cases) {
        SessionRecord::Instance().Account = c.guestMode ? "guest" : "alice";
        SessionRecord::Instance().Token = c.guestMode ? "" : "t&k";
        Fill(c.entry);
        ClickSubmit();
        EXPECT_EQ(Result(), c.message) << c.entry.code.toStdString() << " " << c.entry.qty.toStdString();
    }
    EXPECT_EQ(m_counter.Count(), 0);
}

// A purchase follows its board's lot rule; a sale needs only a positive
// number, since the odd shares of a holding are the counter's to judge.
TEST_F(VelTradePageTest, QuantityFollowsTheBoardOfTheCodeAndTheSide)
{
    m_counter.Reply(R"({"ok":true,"order_id":"B1"})");
    const QString lots = QStringLiteral("委托数量必须为 100 的正整数倍");
    const QString star = QStringLiteral("科创板买入数量不得少于 200 股");
    const QString beijing = QStringLiteral("北交所买入数量不得少于 100 股");
    const QString positive = QStringLiteral("委托数量必须大于 0");
    // Codes come with and without a market prefix, in either case. 688981 needs at least 200
    // shares but no round lot: 199 is refused, 200 and 201 go out. 830799 and bj430047 start at
    // 100, so 99 is refused and 123 goes out. The other purchases, 999999 among them, need
    // multiples of 100. A sale of 1 or 37 passes, while 0 or an empty quantity does not.
    struct Case {
        const char* code;
        int side;
        const char* qty;
        QString refusal; // empty: the order goes out
    } cases[] = {
        {"600000", 0, "300", {}},      {"sz000001", 0, "250", lots},  {"300750", 0, "100", {}},
        {"sz300750", 0, "101", lots},  {"sh510300", 0, "1000", {}},   {"sz159915", 0, "150", lots},
        {"688981", 0, "200", {}},      {"SH688981", 0, "201", {}},    {"688981", 0, "199", star},
        {"sh688981", 0, "100", star},  {"830799", 0, "100", {}},      {"bj430047", 0, "123", {}},
        {"830799", 0, "99", beijing},  {"sh600000", 1, "37", {}},     {"688981", 1, "50", {}},
        {"sz159915", 1, "1", {}},      {"sh600000", 1, "0", positive}, {"688981", 1, "0", positive},
        {"sh600000", 1, "", positive}, {"999999", 0, "150", lots},
    };
    // The number of orders the counter should have by now. It grows only for accepted cases: 300
    // shares make it 1, the refused 250 leave it at 1, and the next accepted order makes it 2.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.side ? " sell " : " buy ") + c.qty);
        // A market order needs no price, so the empty price cannot cause a refusal and the outcome
        // depends on code, side and quantity.
        Fill({QString::fromLatin1(c.code), c.side, 1, "", QString::fromLatin1(c.qty)});
        ClickSubmit();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(Result(), c.refusal);
            EXPECT_EQ(m_counter.Count(), sent);
            continue;
        }
        ASSERT_EQ(m_counter.Count(), ++sent);
        // The quantity is the last field of the body. Matching from "&qty=" to the end compares
        // the whole number, so 1 would not pass for 101.
        EXPECT_TRUE(m_counter.Bodies().back().ends_with(std::string("&qty=") + c.qty)) << m_counter.Bodies().back();
        EXPECT_TRUE(Result().startsWith(QStringLiteral("委托已受理"))) << Result().toStdString();
    }
}

TEST_F(VelTradePageTest, AcceptedOrdersSendTheirBodies)
{
    struct Case {
        Entry entry;
        std::string reply;
        std::string body;
        QString result;
    } cases[] = {
        {{" sh600000 ", 0, 0, " 9.5 ", "100"},
         R"({"ok":true,"order_id":"A17","msg":"已报"})",
         "action=place&user=alice&token=t%26k&code=sh600000&side=buy&price_type=limit&price=9.500&qty=100",
         QStringLiteral("委托已受理\r\n委托编号：A17\r\n买入 sh600000  限价  100 股  @ 9.50\r\n柜台消息：已报")},
        // A counter that puts a byte-order mark before its reply.
        {{"sz000001", 0, 0, "12", "200"},
         "\xEF\xBB\xBF" R"({"ok":true,"order_id":"B2","msg":"已报"})",
         "action=place&user=alice&token=t%26k&code=sz000001&side=buy&price_type=limit&price=12.000&qty=200",
         QStringLiteral("委托已受理\r\n委托编号：B2\r\n买入 sz000001  限价  200 股  @ 12.00\r\n柜台消息：已报")},
        // A fund's price keeps its third decimal; a share's price off its
        // grid shows as it is sent.
        {{"sh510300", 0, 0, "3.95", "1000"},
         R"({"ok":true,"order_id":"F3","msg":"已报"})",
         "action=place&user=alice&token=t%26k&code=sh510300&side=buy&price_type=limit&price=3.950&qty=1000",
         QStringLiteral("委托已受理\r\n委托编号：F3\r\n买入 sh510300  限价  1000 股  @ 3.950\r\n柜台消息：已报")},
        {{"sh600000", 1, 0, "10.005", "100"},
         R"({"ok":true,"order_id":"S4","msg":"已报"})",
         "action=place&user=alice&token=t%26k&code=sh600000&side=sell&price_type=limit&price=10.005&qty=100",
         QStringLiteral("委托已受理\r\n委托编号：S4\r\n卖出 sh600000  限价  100 股  @ 10.005\r\n柜台消息：已报")},
        // A market order's fill price, when the answer carries it, in the
        // decimals of its code; a limit order's result stays as it was.
        {{"sh600000", 0, 1, "", "100"},
         R"({"ok":true,"order_id":"M5","msg":"委托已成交","avg_price":10.51})",
         "action=place&user=alice&token=t%26k&code=sh600000&side=buy&price_type=market&price=0.000&qty=100",
         QStringLiteral("委托已受理\r\n委托编号：M5\r\n买入 sh600000  市价  100 股  @ 市价\r\n柜台消息：委托已成交\r\n"
                        "成交价格：10.51")},
        {{"sh510300", 1, 1, "", "300"},
         R"({"ok":true,"order_id":"M6","msg":"委托已成交","avg_price":"3.456"})",
         "action=place&user=alice&token=t%26k&code=sh510300&side=sell&price_type=market&price=0.000&qty=300",
         QStringLiteral("委托已受理\r\n委托编号：M6\r\n卖出 sh510300  市价  300 股  @ 市价\r\n柜台消息：委托已成交\r\n"
                        "成交价格：3.456")},
        {{"sh600000", 0, 0, "10.6", "100"},
         R"({"ok":true,"order_id":"L7","msg":"委托已成交","avg_price":10.51})",
         "action=place&user=alice&token=t%26k&code=sh600000&side=buy&price_type=limit&price=10.600&qty=100",
         QStringLiteral("委托已受理\r\n委托编号：L7\r\n买入 sh600000  限价  100 股  @ 10.60\r\n柜台消息：委托已成交")},
        {{"60 0", 1, 1, "", "1000000"},
         R"({"ok":1})",
         "action=place&user=alice&token=t%26k&code=60%200&side=sell&price_type=market&price=0.000&qty=1000000",
         QStringLiteral("委托已受理\r\n委托编号：-\r\n卖出 60 0  市价  1000000 股  @ 市价\r\n柜台消息：已受理")},
    };
    int sent = 0;
    for (const Case& c : cases) {
        m_counter.Reply(c.reply);
        Fill(c.entry);
        ClickSubmit();
        ASSERT_EQ(m_counter.Count(), ++sent);
        EXPECT_EQ(m_counter.Bodies().back(), c.body);
        EXPECT_EQ(Result(), c.result);
        EXPECT_EQ(m_host.Message(), QStringLiteral("委托已提交柜台"));
    }
    // The form keeps what was typed.
    EXPECT_EQ(m_page->Item<QLineEdit>(IDC_TRADE_CODE)->text(), QStringLiteral("60 0"));
    EXPECT_EQ(m_page->Item<QComboBox>(IDC_TRADE_SIDE)->currentIndex(), 1);
}

TEST_F(VelTradePageTest, RefusedOrdersAndAServerError)
{
    m_counter.Reply(R"({"ok":false,"msg":"资金不足"})");
    // The form is left as it starts out, a limit order to buy 100 sh600000 at 10.00, which passes
    // the checks. The same holds for the other clicks in this test.
    ClickSubmit();
    EXPECT_EQ(Result(), QStringLiteral("委托被拒绝：资金不足"));
    EXPECT_EQ(m_host.Message(), QStringLiteral("委托被柜台拒绝"));

    // The text "yes" does not count as success, unlike the number 1. The reply is still readable
    // JSON, so the order is refused rather than unknown, and a stock reason stands in for the
    // missing msg.
    m_counter.Reply(R"({"ok":"yes"})");
    ClickSubmit();
    EXPECT_EQ(Result(), QStringLiteral("委托被拒绝：柜台返回失败"));

    // A different message is put in the status bar first, so the check below shows that the
    // unknown outcome replaced it.
    m_host.findChild<KsStatusBar*>()->SetMessage(QStringLiteral("之前的消息"));
    // The counter had the order when it failed: it may have been placed.
    m_counter.Reply(R"({"ok":false,"msg":"系统错误"})", 500);
    ClickSubmit();
    EXPECT_EQ(Result(), QStringLiteral("委托结果未知：http 500，请到“复盘”查看委托是否已报，勿重复下单"));
    EXPECT_EQ(m_host.Message(), QStringLiteral("委托结果未知"));

    // A 200 that is no JSON is no answer either.
    m_counter.Reply("<html>ok</html>");
    ClickSubmit();
    EXPECT_EQ(Result(), QStringLiteral("委托结果未知：应答无法识别，请到“复盘”查看委托是否已报，勿重复下单"));
    // Four clicks made four requests: neither the 500 nor the unreadable reply led the page to
    // send the order again.
    EXPECT_EQ(m_counter.Count(), 4);
}

// Counters that give no definite answer. Only where the order cannot have
// reached the counter does the page call it failed; everywhere else the
// counter may have placed it, and the trader is told to look before sending
// it again.
TEST_F(VelTradePageTest, OrdersWithoutADefiniteAnswer)
{
    const auto unknown = [](const char* error) {
        return QStringLiteral("委托结果未知：%1，请到“复盘”查看委托是否已报，勿重复下单").arg(QString::fromUtf8(error));
    };
    const QString before = QStringLiteral("之前的消息");
    const std::string page = "<html>bad gateway</html>";
    // Builds a complete raw HTTP answer. Content-Length has to match the body, 24 bytes here, or
    // the client would wait for more or cut the page short, and the case would no longer be about
    // the status code.
    auto status = [&page](const char* line) {
        return "HTTP/1.1 " + std::string(line) + "\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n"
               + page;
    };
    // Stalls well past the order's 9 s limit.
    RawPeer stall({RawPeer::Read(), RawPeer::Hold()});
    RawPeer reset({RawPeer::Read(), RawPeer::Reset()});
    RawPeer badGateway(RawPeer::Answer(status("502 Bad Gateway")));
    RawPeer gatewayTimeout(RawPeer::Answer(status("504 Gateway Timeout")));
    ClosedPort closed;
    // peer is null where nothing listens, since no request can be inspected there. That case alone
    // expects 提交失败 and the old status bar message: the connection was never made, so the order
    // cannot have left.
    struct Case {
        const char* name;
        std::string base;
        const RawPeer* peer;
        QString result;
        QString message;
    } cases[] = {
        {"stalls after reading the order", stall.Url(""), &stall, unknown("send/recv failed"),
         QStringLiteral("委托结果未知")},
        {"resets after reading the order", reset.Url(""), &reset, unknown("send/recv failed"),
         QStringLiteral("委托结果未知")},
        {"502 after reading the order", badGateway.Url(""), &badGateway, unknown("http 502"),
         QStringLiteral("委托结果未知")},
        {"504 after reading the order", gatewayTimeout.Url(""), &gatewayTimeout, unknown("http 504"),
         QStringLiteral("委托结果未知")},
        {"refuses the connection", "http://127.0.0.1:" + std::to_string(closed.Port()), nullptr,
         QStringLiteral("提交失败：无法连接柜台（send/recv failed）"), before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRecord::Instance().SetApiBase(c.base);
        // Planted before each click, so an outcome that leaves the status bar alone can be told
        // from one that writes to it.
        m_host.findChild<KsStatusBar*>()->SetMessage(before);
        // Against the stalling peer this takes the order's full time limit, so the wait inside
        // ClickSubmit() has to allow more than 9 s.
        ClickSubmit();
        EXPECT_EQ(Result(), c.result);
        EXPECT_EQ(m_host.Message(), c.message);
        if (c.peer) {
            // Sent once, never again by itself; the page then asks for the
            // account's money, which is no order.
            std::vector<std::string> orders;
            for (const std::string& request : c.peer->Requests()) {
                if (request.starts_with("POST /api/order.php"))
                    orders.push_back(request);
            }
            // Must be fatal, because the next line reads orders[0].
            ASSERT_EQ(orders.size(), 1u);
            // The blank line that ends the headers is part of the pattern, so the fields are
            // matched at the very start of the body.
            EXPECT_NE(orders[0].find("\r\n\r\naction=place&user=alice&token=t%26k&code=sh600000"), std::string::npos);
        }
    }
}

TEST_F(VelTradePageTest, ClearEmptiesTheFieldsAndKeepsTheChoices)
{
    // Selling is not the initial choice, so finding it still selected shows that clearing did not
    // reset the list.
    Choose(IDC_TRADE_SIDE, 1);
    QTest::mouseClick(m_page->Item<QPushButton>(IDC_TRADE_CLEAR), Qt::LeftButton);
    EXPECT_TRUE(m_page->Item<QLineEdit>(IDC_TRADE_CODE)->text().isEmpty());
    EXPECT_TRUE(m_page->Item<QLineEdit>(IDC_TRADE_PRICE)->text().isEmpty());
    EXPECT_TRUE(m_page->Item<QLineEdit>(IDC_TRADE_QTY)->text().isEmpty());
    EXPECT_EQ(m_page->Item<QComboBox>(IDC_TRADE_SIDE)->currentIndex(), 1);
    EXPECT_EQ(Result(), QStringLiteral("已清空委托单"));
}

// Counts the paint events of what it watches, and notes whether a label
// was painted with the in-progress text.
class PaintWatcher : public QObject {
public:
    // Atomic because the counter's thread polls it while the window's thread sets it. paints is
    // used on the window's thread only and can be a plain int.
    std::atomic<bool> paintedInProgress{false};
    int paints = 0;

protected:
    // A filter sees an event before the watched widget does, so the label's text is read just as
    // it is about to be drawn. Returning false lets the event go on; true would swallow it and
    // nothing would be painted. For a watched widget that is no label the cast gives null and only
    // the count goes up.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++paints;
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->text() == kInProgress)
            paintedInProgress = true;
        return false;
    }
};

// The counter holds the order until the page has painted its notice (or
// long past any chance of it): the window paints while the order is out.
TEST_F(VelTradePageTest, InProgressTextIsOnScreenWhileTheOrderIsSent)
{
    PaintWatcher watcher;
    m_page->Item<QLabel>(IDC_TRADE_RESULT)->installEventFilter(&watcher);
    std::atomic<bool> seenByCounter{false};
    // Runs on the service's thread and delays the reply. The label can be painted meanwhile only
    // if the page went back to the event loop after sending; a page that waited for the reply
    // inside the click would use up the 5 s.
    m_counter.OnRequest([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!watcher.paintedInProgress && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Copied before the reply leaves. Reading the watcher after ClickSubmit() would not show
        // whether the painting came before or after the answer.
        seenByCounter = watcher.paintedInProgress.load();
    });
    m_counter.Reply(R"({"ok":true,"order_id":"A1"})");
    ClickSubmit();
    ASSERT_EQ(m_counter.Count(), 1);
    EXPECT_TRUE(seenByCounter);
    EXPECT_EQ(Result().left(5), QStringLiteral("委托已受理"));
}

TEST_F(VelTradePageTest, SecondClickWhileTheOrderIsSentPlacesNothing)
{
    // A second click on 提交委托, a press of the space bar on it and a
    // double click, made while the counter holds the first order: the page
    // ignores them until the reply is in.
    m_counter.OnRequest([&] {
        // Removes the handler at the first order, so the order at the end of the test is answered
        // without another round of clicks.
        m_counter.OnRequest({});
        // Widgets may be used only on their own thread, so the clicks are handed to the page's.
        // The blocking call returns after they are done, which keeps the first reply back until
        // then. It would deadlock if this handler ran on the page's thread.
        QMetaObject::invokeMethod(
            m_page.get(),
            [this] {
                QTest::mouseClick(Submit(), Qt::LeftButton);
                QTest::keyClick(Submit(), Qt::Key_Space);
                QTest::mouseDClick(Submit(), Qt::LeftButton);
            },
            Qt::BlockingQueuedConnection);
    });
    m_counter.Reply(R"({"ok":true,"order_id":"A1"})");
    ClickSubmit();
    EXPECT_EQ(m_counter.Count(), 1);
    EXPECT_EQ(Result().left(5), QStringLiteral("委托已受理"));

    // Once the order is answered, the button takes clicks again.
    ClickSubmit();
    EXPECT_EQ(m_counter.Count(), 2);
}

// Enter in 委托价格 or 委托数量 sends the order as 提交委托 does; in the code
// it sends nothing, and it never ends the window.
TEST_F(VelTradePageTest, EnterInPriceOrQuantitySubmitsTheOrder)
{
    // The main window is a dialog, where Enter would click a default button.
    QDialog window;
    CVelTradePage page(&window);
    page.setGeometry(0, 0, 660, 500);
    page.show();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    m_counter.Reply(R"({"ok":true})");
    QTest::keyClick(page.Item(IDC_TRADE_CODE), Qt::Key_Return);
    QTest::keyClick(page.Item(IDC_TRADE_CODE), Qt::Key_Enter);
    EXPECT_FALSE(VelInputBlock::IsBlocked(&page));
    EXPECT_EQ(m_counter.Count(), 0);
    const std::pair<int, Qt::Key> keys[] = {{IDC_TRADE_PRICE, Qt::Key_Return}, {IDC_TRADE_QTY, Qt::Key_Enter}};
    int sent = 0;
    for (const auto& [id, key] : keys) {
        QTest::keyClick(page.Item(id), key);
        ++sent;
        ASSERT_TRUE(WaitUntil([&] { return m_counter.Count() == sent && !VelInputBlock::IsBlocked(&page); }));
    }
    EXPECT_TRUE(window.isVisible());
}

// ↑ and ↓ in 委托价格 step on the code's grid and stop at the day's limits.
TEST_F(VelTradePageTest, ArrowsStepThePriceWithinTheLimits)
{
    PageTestService engine(false, "/api/quote");
    engine.Reply(R"({"items":[{"code":"sh600000","last":10.5,"bid1":10.49,"ask1":10.5,)"
                 R"("limit_up":11,"limit_down":9.5}]})");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    auto* depth = m_page->Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    Type(IDC_TRADE_CODE, QStringLiteral("sh600000"));
    m_page->OnPageActivated();
    ASSERT_TRUE(WaitUntil([&] { return depth->View().limitUp != QStringLiteral("--"); }));
    auto* price = m_page->Item<QLineEdit>(IDC_TRADE_PRICE);
    const struct {
        const char* typed;
        Qt::Key key;
        int presses;
        const char* shown;
    } cases[] = {
        {"10.98", Qt::Key_Up, 1, "10.99"}, {"10.98", Qt::Key_Up, 5, "11.00"},  {"10.005", Qt::Key_Down, 1, "10.00"},
        {"9.52", Qt::Key_Down, 4, "9.50"}, {"", Qt::Key_Up, 1, "10.50"},       {"12", Qt::Key_Down, 1, "11.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(IDC_TRADE_PRICE, QString::fromLatin1(c.typed));
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(price, c.key);
        EXPECT_EQ(price->text(), QString::fromLatin1(c.shown));
    }
}

// A fund's book on the 0.001 grid: five asks over five bids with their 手,
// an empty fourth and fifth ask, and the day's limits.
TEST_F(VelTradePageTest, DepthPanelShowsTheBookAndAClickSetsThePrice)
{
    PageTestService engine(false, "/api/quote");
    engine.Reply(R"({"items":[{"code":"sh510300","name":"沪深300ETF","last":3.456,)"
                 R"("bid1":3.455,"bid1_vol":12000,"bid2":3.454,"bid2_vol":300,"bid3":3.453,"bid3_vol":0,)"
                 R"("bid4":3.452,"bid4_vol":4500,"bid5":3.451,"bid5_vol":99900,)"
                 R"("ask1":3.456,"ask2":3.457,"ask2_vol":2000,"ask3":3.46,"ask3_vol":100,)"
                 R"("ask4":0,"ask4_vol":0,"ask5":0,"ask5_vol":0,"limit_up":3.801,"limit_down":3.11}]})");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    auto* depth = m_page->Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->View().prices[4], QStringLiteral("--"));

    Type(IDC_TRADE_CODE, QStringLiteral("sh510300"));
    m_page->OnPageActivated();
    ASSERT_TRUE(WaitUntil([&] { return depth->View().prices[4] != QStringLiteral("--"); }));
    EXPECT_EQ(engine.Targets().back(), "/api/quote?codes=sh510300");
    const VelDepthView& view = depth->View();
    const char* const prices[] = {"--",    "--",    "3.460", "3.457", "3.456",
                                  "3.455", "3.454", "3.453", "3.452", "3.451"};
    // A volume that is 0 or not sent is unknown, not none.
    const char* const lots[] = {"", "", "1", "20", "--", "120", "3", "--", "45", "999"};
    for (int row = 0; row < VelDepthView::kRows; ++row) {
        EXPECT_EQ(view.prices[row], QString::fromLatin1(prices[row])) << row;
        EXPECT_EQ(view.lots[row], QString::fromLatin1(lots[row])) << row;
    }
    EXPECT_EQ(view.limitUp, QStringLiteral("3.801"));
    EXPECT_EQ(view.limitDown, QStringLiteral("3.110"));

    auto* price = m_page->Item<QLineEdit>(IDC_TRADE_PRICE);
    const auto click = [depth](int row) {
        QTest::mouseClick(depth, Qt::LeftButton, {}, VelDepthPainter::RowRect(depth->rect(), row).center());
    };
    click(4);
    EXPECT_EQ(price->text(), QStringLiteral("3.456"));
    click(9);
    EXPECT_EQ(price->text(), QStringLiteral("3.451"));
    // 卖五 is empty: nothing to take.
    click(0);
    EXPECT_EQ(price->text(), QStringLiteral("3.451"));

    // Another code: the old book goes at once.
    Type(IDC_TRADE_CODE, QStringLiteral("sh600000"));
    EXPECT_EQ(depth->View().prices[4], QStringLiteral("--"));
    EXPECT_EQ(depth->View().limitUp, QStringLiteral("--"));
}

// The books and the account of the quantity tests: 10.00 on the main
// board, 50.00 on STAR, both inside their limits.
constexpr char kTwoBooks[] = R"({"items":[)"
                             R"({"code":"sh600000","last":10,"bid1":9.99,"ask1":10,"limit_up":11,"limit_down":9},)"
                             R"({"code":"sh688981","last":50,"bid1":49.99,"ask1":50,"limit_up":60,"limit_down":40}]})";

std::string Account(const char* cash, const char* positions)
{
    return std::string(R"({"ok":true,"cash":)") + cash + R"(,"positions":[)" + positions + "]}";
}

// 可买 and 可卖 into 委托数量: the share keys and buttons, a click on the
// capacity line, and a share too small for one order, which leaves the
// field as it was and says so. 可买 is the counter's: 100000.00 buys 9900
// at 10.00 and 1005.01 one lot, 1005.00 none; 10055.10 buys 201 of STAR at
// 50.00.
TEST_F(VelTradePageTest, SharesOfWhatCanBeBoughtOrSoldSetTheQuantity)
{
    PageTestService account(false, "/api/account.php");
    PageTestService engine(false, "/api/quote");
    engine.Reply(kTwoBooks);
    SessionRecord::Instance().SetApiBase(account.Url());
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    auto* depth = m_page->Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    auto* qty = m_page->Item<QLineEdit>(IDC_TRADE_QTY);
    const QPoint capacityLine = VelDepthPainter::CapacityRect(depth->rect()).center();

    enum Way { Keys, Buttons, CapacityClick };
    const struct Case {
        const char* name;
        const char* code;
        int side;
        const char* price;
        std::string account;
        const char* capacity;
        Way way;
        int divisor;
        const char* qty; // null: left as it was, with the status message
    } cases[] = {
        {"all of 可买", "sh600000", 0, "10.00", Account("100000", ""), "可买 9900 股", Keys, 1, "9900"},
        {"half", "sh600000", 0, "10.00", Account("100000", ""), "可买 9900 股", Keys, 2, "4900"},
        {"a third", "sh600000", 0, "10.00", Account("100000", ""), "可买 9900 股", Buttons, 3, "3300"},
        {"a quarter", "sh600000", 0, "10.00", Account("100000", ""), "可买 9900 股", Keys, 4, "2400"},
        {"a click on 可买", "sh600000", 0, "10.00", Account("100000", ""), "可买 9900 股", CapacityClick, 1, "9900"},
        {"a quarter of one lot", "sh600000", 0, "10.00", Account("1005.01", ""), "可买 100 股", Keys, 4, "100"},
        {"no lot to buy", "sh600000", 0, "10.00", Account("1005", ""), "可买 0 股", Keys, 1, nullptr},
        {"STAR all", "sh688981", 0, "50.00", Account("10055.1", ""), "可买 201 股", Buttons, 1, "201"},
        {"STAR half below 200", "sh688981", 0, "50.00", Account("10055.1", ""), "可买 201 股", Keys, 2, "200"},
        {"a sale of all with odd shares", "sh600000", 1, "10.00",
         Account("0", R"({"code":"sh600000","qty":1050,"avail":1050})"), "可卖 1050 股", Keys, 1, "1050"},
        {"half a sale", "sh600000", 1, "10.00", Account("0", R"({"code":"sh600000","qty":1050,"avail":1050})"),
         "可卖 1050 股", Buttons, 2, "500"},
        {"a click on 可卖", "sh600000", 1, "10.00",
         Account("0", R"({"code":"sh600000","qty":1050,"avail":300})"), "可卖 300 股", CapacityClick, 1, "300"},
        {"STAR sale of all below 200", "sh688981", 1, "50.00",
         Account("0", R"({"code":"sh688981","qty":150,"avail":150})"), "可卖 150 股", Keys, 1, "150"},
        {"STAR half a sale below 200", "sh688981", 1, "50.00",
         Account("0", R"({"code":"sh688981","qty":150,"avail":150})"), "可卖 150 股", Keys, 2, nullptr},
    };
    const int buttons[] = {IDC_TRADE_SHARE_ALL, IDC_TRADE_SHARE_HALF, IDC_TRADE_SHARE_THIRD, IDC_TRADE_SHARE_QUARTER};
    const Qt::Key keys[] = {Qt::Key_Q, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.Reply(c.account);
        Type(IDC_TRADE_CODE, QString::fromLatin1(c.code));
        Choose(IDC_TRADE_SIDE, c.side);
        Type(IDC_TRADE_PRICE, QString::fromLatin1(c.price));
        Type(IDC_TRADE_QTY, QStringLiteral("7"));
        m_host.findChild<KsStatusBar*>()->SetMessage(QString());
        m_page->OnPageActivated();
        ASSERT_TRUE(WaitUntil([&] {
            return depth->View().capacityLine == QString::fromUtf8(c.capacity) && depth->View().limitUp != "--";
        })) << depth->View().capacityLine.toStdString();
        switch (c.way) {
        case Keys:
            // From the price field: the keys work wherever the focus is.
            QTest::keyClick(m_page->Item(IDC_TRADE_PRICE), keys[c.divisor - 1], Qt::AltModifier);
            break;
        case Buttons:
            QTest::mouseClick(m_page->Item<QPushButton>(buttons[c.divisor - 1]), Qt::LeftButton);
            break;
        case CapacityClick:
            QTest::mouseClick(depth, Qt::LeftButton, {}, capacityLine);
            break;
        }
        EXPECT_EQ(qty->text(), c.qty ? QString::fromLatin1(c.qty) : QStringLiteral("7"));
        EXPECT_EQ(m_host.Message(), c.qty ? QString()
                                          : c.side ? QStringLiteral("可卖数量不足最小委托量")
                                                   : QStringLiteral("可买数量不足最小委托量"));
    }
}

// A sale filled in from elsewhere takes 可卖 as its quantity once the
// account is read; a purchase keeps the quantity, and so does a sale whose
// quantity the trader typed before the account's answer came.
TEST_F(VelTradePageTest, ASaleFilledInTakesWhatCanBeSold)
{
    PageTestService account(false, "/api/account.php");
    account.Reply(Account("0", R"({"code":"sh600000","qty":1050,"avail":1050},{"code":"sz000001","qty":300,"avail":0})"));
    SessionRecord::Instance().SetApiBase(account.Url());
    auto* qty = m_page->Item<QLineEdit>(IDC_TRADE_QTY);
    auto* depth = m_page->Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    const auto filledIn = [&](const char* code, bool sell, const char* capacity) {
        Type(IDC_TRADE_QTY, QStringLiteral("100"));
        const int asked = account.Count();
        m_page->Prefill(QString::fromLatin1(code), sell, QStringLiteral("10.00"));
        m_page->OnPageActivated();
        return WaitUntil([&] {
            return account.Count() > asked && depth->View().capacityLine == QString::fromUtf8(capacity);
        });
    };
    ASSERT_TRUE(filledIn("sh600000", true, "可卖 1050 股"));
    EXPECT_EQ(qty->text(), QStringLiteral("1050"));
    ASSERT_TRUE(filledIn("sz000001", true, "可卖 0 股"));
    EXPECT_EQ(qty->text(), QStringLiteral("0"));
    ASSERT_TRUE(filledIn("sh600000", false, "可买 0 股"));
    EXPECT_EQ(qty->text(), QStringLiteral("100"));

    // The trader's own quantity, typed while the account is on its way.
    Hold hold;
    account.OnRequest([&hold] { hold.Wait(); });
    const int asked = account.Count();
    m_page->Prefill(QStringLiteral("sh600000"), true, QStringLiteral("10.00"));
    m_page->OnPageActivated();
    ASSERT_TRUE(WaitUntil([&] { return hold.held.load(); }));
    Type(IDC_TRADE_QTY, QStringLiteral("200"));
    account.OnRequest({});
    hold.Release();
    ASSERT_TRUE(WaitUntil([&] {
        return account.Count() > asked && depth->View().capacityLine == QStringLiteral("可卖 1050 股");
    }));
    EXPECT_EQ(qty->text(), QStringLiteral("200"));
}

// The side in colour while a scheme is chosen: 提交委托's fill follows 方向,
// and so do 确认下单 of the order's confirmation and 撤单 of a cancel's;
// with 不着色 they keep their own colours.
TEST_F(VelTradePageTest, TheSideColoursTheButtonsThatSendAnOrder)
{
    using Scheme = KsRiseFall::Scheme;
    const KsPalette& p = KsTheme::Palette();
    const auto fill = [](QPushButton* button) { return PixelAt(RenderWidget(*button), 4, button->height() / 2); };
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    ConfigStore::Instance().SetBool(IniKeys::kConfirmOrders, true);
    m_page->OnPageActivated();
    const struct {
        Scheme scheme;
        bool sell;
        QColor colour;
    } cases[] = {
        {Scheme::RedRising, false, p.GridRise},   {Scheme::RedRising, true, p.GridFall},
        {Scheme::GreenRising, false, p.GridFall}, {Scheme::GreenRising, true, p.GridRise},
        {Scheme::Plain, true, p.PrimaryBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.scheme)) + (c.sell ? " sell" : " buy"));
        KsRiseFall::SetScheme(c.scheme);
        Choose(IDC_TRADE_SIDE, c.sell ? 1 : 0);
        EXPECT_EQ(fill(Submit()), c.colour);

        QTest::mouseClick(Submit(), Qt::LeftButton);
        auto* confirm = m_page->findChild<VelOrderConfirmDlg*>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(fill(confirm->ConfirmButton()), c.colour);
        QTest::mouseClick(confirm->CancelButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return m_page->findChild<VelOrderConfirmDlg*>() == nullptr; }));

        VelCancelConfirm cancel(nullptr, QStringLiteral("sh600000"), c.sell ? QStringLiteral("卖出") : QStringLiteral("买入"),
                                QStringLiteral("100"), c.sell);
        KsButton* withdraw = KsButton::FromWidget(cancel.CancelOrderButton());
        if (c.scheme == Scheme::Plain) {
            EXPECT_EQ(withdraw, nullptr);
        } else {
            ASSERT_NE(withdraw, nullptr);
            cancel.CancelOrderButton()->resize(80, 28);
            EXPECT_EQ(fill(cancel.CancelOrderButton()), c.colour);
        }
    }
    KsRiseFall::SetScheme(Scheme::Plain);
    EXPECT_EQ(m_counter.Count(), 0);
}

// The share buttons come next after 委托数量 when tabbing, then 提交委托.
TEST_F(VelTradePageTest, TabReachesTheShareButtons)
{
    m_host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    QWidget* qty = m_page->Item(IDC_TRADE_QTY);
    qty->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return qty->hasFocus(); }));
    for (int id : {IDC_TRADE_SHARE_ALL, IDC_TRADE_SHARE_HALF, IDC_TRADE_SHARE_THIRD, IDC_TRADE_SHARE_QUARTER,
                   IDC_TRADE_SUBMIT}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), m_page->Item(id)) << id;
    }
}

// The line under the code: name, last price with the code's decimals and
// the change, in the rising or falling colour of the scheme chosen, plain
// without one; another code clears it until its own book is in.
TEST_F(VelTradePageTest, QuoteLineShowsNameLastAndChange)
{
    PageTestService engine(false, "/api/quote");
    engine.Reply(R"({"items":[{"code":"sh600000","name":"浦发银行","last":10.5,"pre_close":10,)"
                 R"("change":0.5,"change_pct":5},{"code":"sh510300","name":"沪深300ETF","last":3.456,)"
                 R"("pre_close":3.5,"change":-0.044,"change_pct":-1.26}]})");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    auto* line = m_page->Item<VelQuoteLine>(IDC_TRADE_QUOTE);
    ASSERT_NE(line, nullptr);
    const KsPalette& p = KsTheme::Palette();
    const auto inked = [line](const QColor& colour) {
        const QImage image = RenderWidget(*line);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += PixelAt(image, x, y) == colour;
        return count;
    };
    const struct {
        const char* code;
        const char* name;
        const char* last;
        const char* change;
        KsRiseFall::Trend trend;
    } cases[] = {
        {"sh600000", "浦发银行", "10.50", "+5.00%", KsRiseFall::Trend::Rising},
        {"510300", "沪深300ETF", "3.456", "-1.26%", KsRiseFall::Trend::Falling},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Type(IDC_TRADE_CODE, QString::fromLatin1(c.code));
        EXPECT_TRUE(line->Name().isEmpty());
        m_page->OnPageActivated();
        ASSERT_TRUE(WaitUntil([&] { return !line->Name().isEmpty(); }));
        EXPECT_EQ(line->Name(), QString::fromUtf8(c.name));
        EXPECT_EQ(line->Last(), QString::fromLatin1(c.last));
        EXPECT_EQ(line->Change(), QString::fromLatin1(c.change));
        EXPECT_EQ(line->Trend(), c.trend);
        const bool rising = c.trend == KsRiseFall::Trend::Rising;
        const struct {
            KsRiseFall::Scheme scheme;
            QColor figures;
        } schemes[] = {
            {KsRiseFall::Scheme::Plain, p.Text},
            {KsRiseFall::Scheme::RedRising, rising ? p.GridRise : p.GridFall},
            {KsRiseFall::Scheme::GreenRising, rising ? p.GridFall : p.GridRise},
        };
        for (const auto& s : schemes) {
            SCOPED_TRACE(static_cast<int>(s.scheme));
            KsRiseFall::SetScheme(s.scheme);
            EXPECT_GT(inked(s.figures), 0);
            for (const QColor& other : {p.GridRise, p.GridFall}) {
                if (other != s.figures) {
                    EXPECT_EQ(inked(other), 0) << other.name().toStdString();
                }
            }
        }
        KsRiseFall::SetScheme(KsRiseFall::Scheme::Plain);
    }
}

// One book request at a time: ticks while it is out send nothing, and no
// request goes out for a code that is none.
TEST_F(VelTradePageTest, BookTicksNeverPileUp)
{
    PageTestService engine(false, "/api/quote");
    engine.Reply(R"({"items":[{"code":"sh600000","bid1":9.99,"bid1_vol":100,"ask1":10.01,"ask1_vol":100}]})");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    Hold hold;
    engine.OnRequest([&hold] { hold.Wait(); });
    m_page->OnPageActivated();
    ASSERT_TRUE(WaitUntil([&] { return hold.held.load(); }));
    for (int tick = 0; tick < 3; ++tick)
        m_page->OnTick();
    engine.OnRequest({});
    hold.Release();
    auto* depth = m_page->Item<VelDepthPanel>(IDC_TRADE_DEPTH);
    ASSERT_TRUE(WaitUntil([&] { return depth->View().prices[4] == QStringLiteral("10.01"); }));
    EXPECT_EQ(engine.Count(), 1);

    // A new book, so that its arrival shows: the request is over then, and
    // the next one can go.
    engine.Reply(R"({"items":[{"code":"sh600000","bid1":9.99,"bid1_vol":100,"ask1":10.02,"ask1_vol":100}]})");
    m_page->OnTick();
    EXPECT_TRUE(WaitUntil([&] { return depth->View().prices[4] == QStringLiteral("10.02"); }));
    EXPECT_EQ(engine.Count(), 2);
    Type(IDC_TRADE_CODE, QStringLiteral("abc"));
    m_page->OnTick();
    Type(IDC_TRADE_CODE, QString());
    m_page->OnTick();
    // A request would be under way now; nothing is.
    m_page->Item<QLineEdit>(IDC_TRADE_CODE)->setText(QStringLiteral("sh600000"));
    ASSERT_TRUE(WaitUntil([&] { return engine.Count() == 3; }));
    EXPECT_EQ(engine.Targets()[2], "/api/quote?codes=sh600000");
}

// With ConfirmOrders on, 提交委托 shows the order first; 取消 sends nothing,
// 确认下单 sends it once.
TEST_F(VelTradePageTest, ConfirmationBeforeTheOrder)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    m_counter.Reply(R"({"ok":true,"order_id":"C1","msg":"已报"})");
    const auto dialog = [this] { return m_page->findChild<VelOrderConfirmDlg*>(); };

    // Off by default.
    m_page->OnPageActivated();
    ClickSubmit();
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_EQ(m_counter.Count(), 1);

    // Saved while the page is up, it counts for the next order.
    ConfigStore::Instance().SetBool(IniKeys::kConfirmOrders, true);
    Fill({"sh600000", 0, 0, "10.00", "300"});
    const QString before = Result();
    QTest::mouseClick(Submit(), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog()));
    EXPECT_EQ(dialog()->Summary(), QStringLiteral("股票代码：sh600000\n股票名称：-\n买卖方向：买入\n价格类型：限价委托\n"
                                                  "委托价格：10.00\n委托数量：300 股\n委托金额：3,000.00 元"));
    QTest::mouseClick(dialog()->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(Result(), before);
    EXPECT_EQ(m_counter.Count(), 1);

    // A fund's price keeps its third decimal, typed or not.
    Fill({"sz159915", 0, 0, "2.1", "1000"});
    QTest::mouseClick(Submit(), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->Summary(), QStringLiteral("股票代码：sz159915\n股票名称：-\n买卖方向：买入\n价格类型：限价委托\n"
                                                  "委托价格：2.100\n委托数量：1000 股\n委托金额：2,100.00 元"));
    QTest::mouseClick(dialog()->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(m_counter.Count(), 1);

    Fill({"sz000001", 1, 1, "", "200"});
    QTest::mouseClick(Submit(), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->Summary().endsWith(QStringLiteral("价格类型：市价委托\n委托价格：市价\n委托数量：200 股\n"
                                                           "委托金额：以成交为准")))
        << dialog()->Summary().toStdString();
    QTest::mouseClick(dialog()->ConfirmButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return m_counter.Count() == 2 && Result() != kInProgress && dialog() == nullptr; }));
    EXPECT_EQ(m_counter.Bodies().back(),
              "action=place&user=alice&token=t%26k&code=sz000001&side=sell&price_type=market&price=0.000&qty=200");
    EXPECT_EQ(Result(), QStringLiteral("委托已受理\r\n委托编号：C1\r\n卖出 sz000001  市价  200 股  @ 市价\r\n柜台消息：已报"));
}

// While a slow counter holds an order, the main window lives: its clock
// runs, it paints, and input sent to the order page meanwhile places no
// second order.
TEST(VelTradePageWindow, TheWindowLivesWhileTheCounterHoldsAnOrder)
{
    TempDir dir;
    ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
    // Both paths are set before the window is built, so it works with files in the temporary
    // directory and not with the user's.
    TokenVault::Instance().SetKeyPath(dir.File("key/token.key"));
    PageTestService counter(true, "/api/order.php");
    counter.Reply(R"({"ok":true,"order_id":"S1"})");
    ClosedPort noEngine;
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(counter.Url());
    session.SetEngineAddress("127.0.0.1", noEngine.Port());
    session.Account = "alice";
    session.Token = "tok";
    Hold hold;
    counter.OnRequest([&hold] { hold.Wait(); });

    CVelDlg window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.SelectSection(1);
    KsPageBase* page = window.Page(1);
    auto* submit = page->Item<QPushButton>(IDC_TRADE_SUBMIT);
    auto* result = page->Item<QLabel>(IDC_TRADE_RESULT);
    const QRegularExpression clock(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    // The clock must be showing before its text is stored below; otherwise its first appearance
    // would pass for a tick.
    ASSERT_TRUE(WaitUntil([&] { return clock.match(window.StatusBar()->RightText()).hasMatch(); }));

    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return hold.held.load(); }));
    const QString clockThen = window.StatusBar()->RightText();
    // The text changes with the seconds, and only if timers still fire while the order is out.
    // This and the checks up to the release have to fit into the 8 s that Hold allows.
    EXPECT_TRUE(WaitUntil([&] { return window.StatusBar()->RightText() != clockThen; }));

    PaintWatcher painted;
    window.installEventFilter(&painted);
    // update() only queues a paint event, so the count rises only if the event loop gets to
    // deliver it.
    window.update();
    EXPECT_TRUE(WaitUntil([&] { return painted.paints > 0; }));

    QTest::mouseClick(submit, Qt::LeftButton);
    QTest::mouseDClick(submit, Qt::LeftButton);
    QTest::keyClick(submit, Qt::Key_Space);
    // The extra input neither replaced the notice nor produced another outcome.
    EXPECT_EQ(result->text(), kInProgress);
    EXPECT_TRUE(hold.held);
    hold.Release();
    ASSERT_TRUE(WaitUntil([&] { return result->text().startsWith(QStringLiteral("委托已受理")); }));
    // Give a second order every chance to show up before counting.
    ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(page); }));
    EXPECT_EQ(counter.Count(), 1);
    // painted was declared after the window and is destroyed before it, so it is detached first.
    window.removeEventFilter(&painted);
}

} // namespace
