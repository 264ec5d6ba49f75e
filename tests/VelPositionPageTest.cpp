/*
 * Checks the account page from click to painted grid against an HTTP peer run by the test itself.
 * The fixture points the shared session at the peer, puts the page in a host window, and lets a
 * test queue a reply, trigger a refresh and wait until the page is no longer busy. Assertions then
 * read the summary label, the grid cells, the host's message and the peer's request count. The
 * formatting tests skip the network and feed one record straight into the page's column table. The
 * last test holds a reply back to look at the page while a request is open.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "PaintedBeforeRequest.h"
#include "PopupMenuChoice.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsGridTable.h"
#include "ui/pages/VelPositionColumns.h"
#include "ui/pages/VelPositionPage.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"

#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The nine cells of one holding's row, as the page's columns show it.
QStringList PositionCells(const CounterApi::Position& position)
{
    // Uses the page's own column definitions, so the formatting rules are checked without a reply
    // or a widget.
    KsGridTable<CounterApi::Position> table(VelPositionColumns::Table());
    table.Records() = {position};
    QStringList cells;
    for (int column = 0; column < table.ColumnCount(); ++column)
        cells << table.Text(0, column);
    return cells;
}

// Holds a request on the peer's thread until the test lets it go; the
// bound only keeps a failed test from hanging.
void WaitUntilReleased(const std::atomic<bool>& release)
{
    // Polls at least 5 ms apart, so the bound is about 10 seconds. The flag is atomic because the
    // test's thread sets it while the peer's thread reads it.
    for (int i = 0; i < 2000 && !release; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Numbers come both quoted and bare, so the parser has to take either form. The totals
// deliberately differ from the rows: the rows' pnl adds up to 376.544 while the account says
// -123.456, so a summary computed from the rows would fail. The second holding has a zero cost, a
// fractional avail and a price that needs rounding.
const char* const kTwoPositions = R"({"ok":true,"total_asset":100000.005,"cash":"50000","market_value":49500.5,)"
                                  R"("pnl":-123.456,"positions":[)"
                                  R"({"code":"sh600000","name":"浦发银行","qty":"1000","avail":500,"cost":10,)"
                                  R"("price":10.5,"market_value":10500,"pnl":500},)"
                                  R"({"code":"sz300905","name":"宝丽迪","qty":200,"avail":200.4,"cost":0,)"
                                  R"("price":"7.126","market_value":1425,"pnl":-123.456}]})";

class VelPositionPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is one instance shared by the tests, and some of them change it. Base,
        // account and token are therefore set again before each page is built.
        SessionRecord& session = SessionRecord::Instance();
        session.SetApiBase(m_counter.Url());
        session.Account = "alice";
        // The ampersand would split the query string if sent raw; the request check expects it as
        // %26.
        session.Token = "t&k";
        m_page = std::make_unique<CVelPositionPage>(&m_host);
        m_host.Show(m_page.get());
    }

    KsGridCtrl* Grid() const { return KsGridCtrl::FromWindow(m_page->Item(IDC_POSITION_GRID)); }
    QString Summary() const { return m_page->Item<QLabel>(IDC_POSITION_SUMMARY)->text(); }
    // Clicks 刷新资金 (or activates the page) and waits for the answer.
    void ClickRefresh()
    {
        QTest::mouseClick(m_page->Item<QPushButton>(IDC_POSITION_REFRESH), Qt::LeftButton);
        // ASSERT_TRUE returns from this helper only, so a timeout marks the test as failed but the
        // caller still runs on.
        ASSERT_TRUE(WaitUntil([this] { return !m_page->Busy(); }));
    }
    void Activate()
    {
        // Calls the hook directly. Showing the page in SetUp sends no request of its own, which is
        // why tests count exactly one after the first activation.
        m_page->OnPageActivated();
        ASSERT_TRUE(WaitUntil([this] { return !m_page->Busy(); }));
    }

    PageTestService m_counter{false, "/api/account.php"};
    PageHostWindow m_host;
    // Declared last, so it is destroyed first, while the host window and the peer still exist.
    std::unique_ptr<CVelPositionPage> m_page;
};

// A holding's row menu offers 买入, 卖出 and 查看K线 for its code, with the
// last price as its row shows it; a double click on a row is 卖出. Below
// the rows there is no holding, and no entry either.
TEST_F(VelPositionPageTest, RowMenuAndDoubleClickOrderOrChartTheHolding)
{
    m_counter.Reply(kTwoPositions);
    Activate();
    KsGridCtrl* grid = Grid();
    ASSERT_EQ(grid->RowCount(), 2);
    QSignalSpy orders(m_page.get(), &CVelPositionPage::OrderRequested);
    QSignalSpy charts(m_page.get(), &CVelPositionPage::HistoryRequested);
    // Buying and charting use row 1 and selling uses row 0, so an entry that ignored the clicked
    // row would report the wrong code.
    const struct {
        int row;
        const char* entry;
    } picks[] = {{1, "买入"}, {0, "卖出"}, {1, "查看K线"}};
    for (const auto& pick : picks) {
        RightClickGridRow(*grid, pick.row, [&](QMenu& menu) {
            QStringList entries;
            for (const QAction* action : menu.actions())
                entries << action->text();
            // Only the first three entries are compared; further entries after them would not fail
            // the test.
            EXPECT_EQ(entries.mid(0, 3), QStringList({"买入", "卖出", "查看K线"})) << entries.join(u' ').toStdString();
            ChooseMenuEntry(menu, QString::fromUtf8(pick.entry));
        });
    }
    ASSERT_TRUE(WaitUntil([&] { return orders.size() == 2 && charts.size() == 1; }));
    // The arguments are code, sell flag and price text. The price is the rounded cell text, 7.13,
    // and not the 7.126 of the reply.
    EXPECT_EQ(orders[0], QVariantList({QStringLiteral("sz300905"), false, QStringLiteral("7.13")}));
    EXPECT_EQ(orders[1], QVariantList({QStringLiteral("sh600000"), true, QStringLiteral("10.50")}));
    EXPECT_EQ(charts[0], QVariantList({QStringLiteral("sz300905")}));

    QTest::mouseDClick(grid->View()->viewport(), Qt::LeftButton, {}, grid->RowRect(1).center());
    // Checked without waiting, so the double click must emit the signal before mouseDClick
    // returns.
    ASSERT_EQ(orders.size(), 3);
    EXPECT_EQ(orders[2], QVariantList({QStringLiteral("sz300905"), true, QStringLiteral("7.13")}));
}

TEST_F(VelPositionPageTest, GridColumnsAndLayout)
{
    KsGridCtrl* grid = Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->ColumnCount(), 9);
    EXPECT_EQ(grid->EmptyText(), QStringLiteral("暂无持仓数据：请登录柜台后点“刷新资金”"));
    const QStringList titles = {"代码", "名称", "持仓", "可用", "成本价", "现价", "市值", "浮动盈亏", "盈亏比例"};
    const int widths[] = {96, 110, 76, 76, 76, 76, 100, 100, 76};
    const QAbstractItemModel* model = grid->View()->model();
    for (int column = 0; column < 9; ++column) {
        EXPECT_EQ(grid->Heading(column), titles[column]);
        EXPECT_EQ(grid->ColumnWidth(column), widths[column]);
        // The mask drops the vertical part of the alignment, leaving left for code and name and
        // right for the numeric columns.
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                  column < 2 ? Qt::AlignLeft : Qt::AlignRight) << column;
    }
    // The fixture has already filled in account and token, yet the page shows this text until a
    // refresh has run.
    EXPECT_EQ(Summary(), QStringLiteral("尚未登录柜台"));

    // With a margin of 8, the summary starts at 8 + 72 + 8 = 88 and is 800 - 88 - 8 = 704 wide.
    // The grid starts at 8 + 26 + 8 = 42 and is 500 - 42 - 8 = 450 high.
    m_page->resize(800, 500);
    EXPECT_EQ(m_page->Item(IDC_POSITION_REFRESH)->geometry(), QRect(8, 8, 72, 26));
    EXPECT_EQ(m_page->Item(IDC_POSITION_SUMMARY)->geometry(), QRect(88, 12, 704, 18));
    EXPECT_EQ(m_page->Item(IDC_POSITION_GRID)->geometry(), QRect(8, 42, 784, 450));
}

TEST_F(VelPositionPageTest, AcceptedReplyFillsSummaryRowsAndRatio)
{
    m_counter.Reply(kTwoPositions);
    Activate();

    ASSERT_EQ(m_counter.Count(), 1);
    EXPECT_EQ(m_counter.Targets()[0], "/api/account.php?user=alice&token=t%26k");
    EXPECT_EQ(Summary(), QStringLiteral("总资产 100000.01   可用资金 50000.00   持仓市值 49500.50   浮动盈亏 -123.46"));
    // The first ratio is 500 / (1000 × 10) = 5%. The second holding has no cost to divide by, so
    // it shows +0.00% even though its pnl is negative.
    const QStringList rows[] = {
        {"sh600000", "浦发银行", "1000", "500", "10.000", "10.50", "10500.00", "+500.00", "+5.00%"},
        {"sz300905", "宝丽迪", "200", "200", "0.000", "7.13", "1425.00", "-123.46", "+0.00%"},
    };
    ASSERT_EQ(Grid()->RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(Grid()->CellText(row, column), rows[row][column]) << row << "," << column;
    }
    EXPECT_EQ(m_host.Message(), QStringLiteral("账户数据已刷新"));

    // A reply without positions empties the table; each refresh asks again.
    m_counter.Reply(R"({"ok":true,"pnl":0})");
    ClickRefresh();
    EXPECT_EQ(m_counter.Count(), 2);
    // Totals missing from the reply show as zero instead of keeping the earlier figures, and a
    // zero pnl still carries a plus sign.
    EXPECT_EQ(Summary(), QStringLiteral("总资产 0.00   可用资金 0.00   持仓市值 0.00   浮动盈亏 +0.00"));
    EXPECT_EQ(Grid()->RowCount(), 0);
}

// 现价 has the decimals of its code, as 成本价 keeps its three: a fund's
// 3.912 beside a market value of 3000 × 3.912 is not cut to 3.91.
TEST_F(VelPositionPageTest, PriceHasTheDecimalsOfItsCode)
{
    struct Case {
        const char* code;
        double price;
        QString shown;
    } cases[] = {
        {"sh510300", 3.912, "3.912"}, {"sz159915", 2.1, "2.100"}, {"161725", 0.8, "0.800"},
        {"sh600000", 10.5, "10.50"},  {"sz300905", 7.126, "7.13"}, {"", 1.234, "1.23"},
    };
    for (const Case& c : cases) {
        CounterApi::Position position;
        position.code = c.code;
        position.price = c.price;
        // The same number goes through both columns, so 7.126 must come out as 7.13 for the price
        // but stay 7.126 for the cost.
        position.cost = c.price;
        const QStringList cells = PositionCells(position);
        EXPECT_EQ(cells[5], c.shown) << c.code;
        EXPECT_EQ(cells[4], QString::asprintf("%.3f", c.price)) << c.code;
    }
}

TEST_F(VelPositionPageTest, RatioAgainstTheCostOfTheHolding)
{
    // The ratio is pnl / (qty × cost): -75 / (300 × 12.5) = -2%. It is shown as zero unless that
    // product is positive; for -100 × 10 a plain division would give -5%.
    struct Case {
        double qty, cost, pnl;
        QString ratio;
    } cases[] = {
        {1000, 10, 500, "+5.00%"}, {1000, 0, 500, "+0.00%"}, {0, 10, 500, "+0.00%"},
        {300, 12.5, -75, "-2.00%"}, {-100, 10, 50, "+0.00%"},
    };
    for (const Case& c : cases) {
        CounterApi::Position position;
        position.qty = c.qty;
        position.cost = c.cost;
        position.pnl = c.pnl;
        EXPECT_EQ(PositionCells(position)[8], c.ratio) << c.qty << " " << c.cost;
    }
}

TEST_F(VelPositionPageTest, FailuresKeepTheRowsAndLeaveTheNextRefreshFree)
{
    m_counter.Reply(kTwoPositions);
    Activate();
    ASSERT_EQ(Grid()->RowCount(), 2);
    // Replaces the success message with a marker; finding it unchanged at the end shows that
    // failures write to the summary only.
    m_host.findChild<KsStatusBar*>()->SetMessage(QStringLiteral("之前的消息"));

    // A refusal shows the counter's own msg, while a missing msg and a body that is not JSON share
    // the unknown-error text. In the last case the body says ok, but the 502 status decides.
    struct Case {
        std::string reply;
        int status;
        QString summary;
    } cases[] = {
        {R"({"ok":false,"msg":"令牌已失效"})", 200, QStringLiteral("柜台返回错误：令牌已失效")},
        {R"({"ok":false})", 200, QStringLiteral("柜台返回错误：未知错误")},
        {"<html>busy</html>", 200, QStringLiteral("柜台返回错误：未知错误")},
        {R"({"ok":true})", 502, QStringLiteral("无法连接柜台：账户数据未刷新")},
    };
    // Starts at 1 for the activation above; each failed attempt must add one request, so a failure
    // never blocks the next.
    int sent = 1;
    for (const Case& c : cases) {
        m_counter.Reply(c.reply, c.status);
        Activate();
        EXPECT_EQ(m_counter.Count(), ++sent);
        EXPECT_EQ(Summary(), c.summary);
        EXPECT_EQ(Grid()->RowCount(), 2);
        EXPECT_EQ(Grid()->CellText(1, 0), QStringLiteral("sz300905"));
    }
    EXPECT_EQ(m_host.Message(), QStringLiteral("之前的消息"));

    m_counter.Reply(R"({"ok":true,"positions":[]})");
    ClickRefresh();
    EXPECT_EQ(m_counter.Count(), ++sent);
    EXPECT_EQ(Grid()->RowCount(), 0);
}

TEST_F(VelPositionPageTest, EmptyTableTellsALoggedInAccountItHoldsNothing)
{
    const QString logInFirst = QStringLiteral("暂无持仓数据：请登录柜台后点“刷新资金”");
    // The order matters, because one page goes through the cases in turn. Failures before the
    // first accepted reply keep the login hint, and from the third case on the text says the
    // account holds nothing.
    struct Case {
        std::string reply;
        int status;
        QString emptyText; // after the refresh
    } cases[] = {
        {R"({"ok":true})", 502, logInFirst},                   // nothing known yet
        {R"({"ok":false,"msg":"令牌已失效"})", 200, logInFirst},
        {R"({"ok":true,"positions":[]})", 200, QStringLiteral("暂无持仓")},
        {kTwoPositions, 200, QStringLiteral("暂无持仓")},
        {R"({"ok":true})", 200, QStringLiteral("暂无持仓")},
    };
    EXPECT_EQ(Grid()->EmptyText(), logInFirst);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        m_counter.Reply(c.reply, c.status);
        ClickRefresh();
        EXPECT_EQ(Grid()->EmptyText(), c.emptyText);
    }
    // The fourth case filled two rows; the last reply, which has no positions field, must clear
    // them.
    EXPECT_EQ(Grid()->RowCount(), 0);
    EXPECT_EQ(m_counter.Count(), static_cast<int>(std::size(cases)));
}

TEST_F(VelPositionPageTest, GuestModeSendsNothing)
{
    // Changed after the page was built, so the page has to read the session at refresh time. Both
    // ways of refreshing are tried, and neither may reach the peer.
    SessionRecord::Instance().Account = "guest";
    SessionRecord::Instance().Token.clear();
    Activate();
    ClickRefresh();
    EXPECT_EQ(Summary(), QStringLiteral("离线体验模式：未登录柜台，无资金与持仓数据"));
    EXPECT_EQ(Grid()->RowCount(), 0);
    EXPECT_EQ(Grid()->EmptyText(), QStringLiteral("暂无持仓数据：请登录柜台后点“刷新资金”"));
    EXPECT_EQ(m_counter.Count(), 0);
}

TEST_F(VelPositionPageTest, InProgressTextIsOnScreenBeforeTheRequest)
{
    // A window that is not exposed gets no paint events, so the check below would have nothing to
    // observe.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    const QString inProgress = QString::fromUtf8("正在刷新账户数据...");
    m_counter.Reply(kTwoPositions);
    EXPECT_TRUE(PaintedBeforeRequest(m_page->Item(IDC_POSITION_SUMMARY), Shows(m_page->Item<QLabel>(IDC_POSITION_SUMMARY), inProgress), m_counter,
                                     [this] { ClickRefresh(); }));
    EXPECT_EQ(m_counter.Count(), 1);
    // The progress text must also give way to the result once the reply is in.
    EXPECT_NE(Summary(), inProgress);
}

// While the counter holds the refresh, the page takes no input under a
// busy cursor and a second refresh is not sent; once the reply is in, the
// page is free again, also when the reply was dropped because the counter
// base changed meanwhile.
TEST_F(VelPositionPageTest, ARefreshUnderWayIsNotSentTwice)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    std::atomic<bool> release{false};
    // The handler captures the local flag by reference and runs on the peer's thread, so it must
    // be removed before the flag goes out of scope.
    m_counter.OnRequest([&] { WaitUntilReleased(release); });
    m_counter.Reply(kTwoPositions);

    auto* refresh = m_page->Item<QPushButton>(IDC_POSITION_REFRESH);
    // Clicks directly, since ClickRefresh would wait for a reply that is being held back.
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([this] { return m_counter.Count() == 1; }));
    EXPECT_TRUE(VelInputBlock::IsBlocked(m_page.get()));
    // Asks for whichever widget is topmost at the button's centre, as that is the one whose cursor
    // the user sees there.
    EXPECT_EQ(m_page->childAt(refresh->geometry().center())->cursor().shape(), Qt::BusyCursor);
    QTest::mouseClick(refresh, Qt::LeftButton);
    // This call is not user input, so blocking the input cannot stop it; the page itself has to
    // refuse the second refresh.
    m_page->OnPageActivated();
    release = true;
    ASSERT_TRUE(WaitUntil([this] { return !m_page->Busy(); }));
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_EQ(m_counter.Count(), 1);

    // Held again, then pointed elsewhere: the reply is dropped.
    release = false;
    // If this reply were accepted it would empty the grid, so the two rows still present
    // afterwards show that it was dropped.
    m_counter.Reply(R"({"ok":true,"positions":[]})");
    QTest::mouseClick(refresh, Qt::LeftButton);
    // The request must have reached the old base before the session is pointed elsewhere.
    ASSERT_TRUE(WaitUntil([this] { return m_counter.Count() == 2; }));
    ClosedPort closed;
    SessionRecord::Instance().SetApiBase("http://127.0.0.1:" + std::to_string(closed.Port()));
    release = true;
    ASSERT_TRUE(WaitUntil([this] { return !m_page->Busy(); }));
    EXPECT_EQ(Grid()->RowCount(), 2);
    // The failure text shows that the page accepts a refresh again and now sends it to the new
    // base.
    ClickRefresh();
    EXPECT_EQ(Summary(), QStringLiteral("无法连接柜台：账户数据未刷新"));
    m_counter.OnRequest(nullptr);
}

} // namespace
