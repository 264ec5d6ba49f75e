/*
 * Drives the order list page through real clicks and signals while a loopback service plays the
 * counter. A test sets the next reply, clicks or activates, waits until the page is no longer
 * busy, and then looks at the grid, the summary line and the requests that arrived. The login and
 * the counter's address live in the SessionRecord singleton, which outlasts a test, so the setup
 * writes them anew each time. A second fixture starts with a list of mixed orders and covers
 * cancelling, from the offer and the confirmation to the outcome in the status bar.
 */
#include "ui/pages/VelReviewPage.h"

#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "PaintedBeforeRequest.h"
#include "session/ConfigStore.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelCancelConfirm.h"
#include "ui/res/ResourceIds.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture, and so a new page, window and counter, for each test; only the
// singletons carry over.
class ReviewPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the page is made, so that the store already points into this test's own
        // temporary directory when the page comes up.
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord& session = SessionRecord::Instance();
        // The & here and the blank in the token must be escaped in a request, as alice%26co and
        // tok%201. Plain names would not show a missing escape.
        session.Account = "alice&co";
        session.Token = "tok 1";
        session.SetApiBase(m_counter.Url());
        m_page = new CVelReviewPage(&m_host);
        m_host.Show(m_page);
        m_grid = KsGridCtrl::FromWindow(m_page->Item(IDC_REVIEW_GRID));
        // A fatal failure during setup keeps the test body from running.
        ASSERT_NE(m_grid, nullptr);
    }

    QString Summary() const { return m_page->Item<QLabel>(IDC_REVIEW_SUMMARY)->text(); }
    // Clicks 刷新记录 (or activates the page) and waits for the answer.
    void ClickRefresh()
    {
        // A real click on the button, so a disabled or covered handler would show up as a missing
        // request.
        QTest::mouseClick(m_page->Item<QPushButton>(IDC_REVIEW_REFRESH), Qt::LeftButton);
        // The reply comes in through the event loop, so the page has to be waited for. A timeout
        // fails the test but returns only from this helper; the caller carries on.
        ASSERT_TRUE(WaitUntil([this] { return !m_page->Busy(); }));
    }
    void Activate()
    {
        // Calls the page's hook directly; no other page is needed to switch from.
        m_page->OnPageActivated();
        ASSERT_TRUE(WaitUntil([this] { return !m_page->Busy(); }));
    }

    // The cells of a row that show.
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < m_grid->ColumnCount(); ++column) {
            // Skipping hidden columns makes the length of the result tell whether the fills show:
            // 8 cells without them, 10 with them.
            if (!m_grid->IsColumnHidden(column))
                cells << m_grid->CellText(row, column);
        }
        return cells;
    }

    // Gives a test rows that can be kept or cleared, t1 and t2. It costs one request, which counts
    // in the tests that look at the totals.
    void LoadTwoOrders()
    {
        m_counter.Reply(R"({"ok":true,"orders":[{"time":"t1","code":"a","side":"buy"},{"time":"t2","code":"b"}]})");
        ClickRefresh();
        ASSERT_EQ(m_grid->RowCount(), 2);
    }

    // Members are destroyed from the bottom up: the window goes first, then the counter, and the
    // directory last.
    TempDir m_dir;
    // Answers for the order list only; the cancel tests set up a peer of their own for the other
    // endpoint.
    PageTestService m_counter{false, "/api/orders.php"};
    PageHostWindow m_host;
    // Set in SetUp and not deleted by the fixture, like m_grid.
    CVelReviewPage* m_page = nullptr;
    KsGridCtrl* m_grid = nullptr;
};

// The page as it stands before anything was asked.
TEST_F(ReviewPageTest, ColumnsAndFirstTexts)
{
    const char* headings[] = {"委托时间", "代码", "方向", "价格类型", "委托价", "数量", "金额", "状态", "成交数量", "成交均价"};
    const int widths[] = {140, 96, 60, 72, 80, 76, 100, 80, 76, 80};
    const bool right[] = {false, false, false, false, true, true, true, false, true, true};
    const QAbstractItemModel* model = m_grid->View()->model();
    ASSERT_EQ(m_grid->ColumnCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(m_grid->Heading(i), QString::fromUtf8(headings[i]));
        // The role holds a combination of alignment flags, so the right-align bit is picked out
        // and not compared as a whole.
        EXPECT_EQ(bool(model->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight), right[i])
            << i;
        // The fills show only once a counter has sent them.
        EXPECT_EQ(m_grid->IsColumnHidden(i), i >= 8) << i;
        // The two hidden columns have their widths checked in FillsShowWhenTheCounterSendsThem,
        // once they are visible.
        if (i < 8) {
            EXPECT_EQ(m_grid->ColumnWidth(i), widths[i]) << i;
        }
    }
    EXPECT_EQ(m_grid->EmptyText(), QString::fromUtf8("暂无委托记录：登录柜台后点“刷新记录”"));
    EXPECT_EQ(Summary(), QString::fromUtf8("暂无委托记录"));
    // Making and showing the page sends nothing; it takes an activation or a click.
    EXPECT_TRUE(m_counter.Targets().empty());
}

TEST_F(ReviewPageTest, LayoutFollowsThePageSize)
{
    // One size is wider and the other taller, so an edge tied to the wrong dimension fails in at
    // least one round.
    for (const QSize size : {QSize(660, 534), QSize(800, 500)}) {
        m_page->resize(size);
        const int w = size.width();
        const int h = size.height();
        EXPECT_EQ(m_page->Item(IDC_REVIEW_REFRESH)->geometry(), QRect(8, 8, 72, 26));
        EXPECT_EQ(m_page->Item(IDC_REVIEW_CANCEL)->geometry(), QRect(88, 8, 72, 26));
        // Starts at 168 and leaves 8 pixels on the right: at width 660 it is 484 wide and ends at
        // 652.
        EXPECT_EQ(m_page->Item(IDC_REVIEW_SUMMARY)->geometry(), QRect(168, 12, w - 176, 18));
        // Keeps 8 pixels free on the left, right and bottom: at 660 x 534 the grid is 644 x 484,
        // from 42 down to 526.
        EXPECT_EQ(m_page->Item(IDC_REVIEW_GRID)->geometry(), QRect(8, 42, w - 16, h - 50));
    }
}

TEST_F(ReviewPageTest, OrderCellsAsTheCounterSentThem)
{
    // Mixes upper and lower case, numbers in quotes, missing fields and near misses. Only the
    // whole word counts for side and price type, in any case: "sell " with a blank and the
    // full-width spelling read as 买入, and "marketable" as 限价.
    m_counter.Reply(R"({"ok":true,"orders":[)"
                      R"({"time":"2024-05-06 10:01:02","code":"sh600000","side":"sell","price_type":"market",)"
                      R"("price":10,"qty":300,"amount":1234.5,"status":"已成交"},)"
                      R"({"time":"t2","code":"SZ300905","side":"SELL","price_type":"MARKET","price":"9.876","qty":"300","status":"已报"},)"
                      R"({"time":"t3","side":"Sell","price_type":"Market","qty":12.5},)"
                      R"({"time":"t4","side":"buy","price_type":"limit"},)"
                      R"({"time":"t5","side":"sell ","price_type":"marketable"},)"
                      R"({"time":"t6","side":"ｓｅｌｌ"},)"
                      R"({"time":"t7","code":"sz159915","price":3.95,"qty":1000,"amount":3950,"status":"已报"})"
                      R"(]})");
    ClickRefresh();

    // Decimals follow the code: 9.876 for SZ300905 shows as 9.88, but 3.95 for sz159915 as 3.950.
    // The amount is the counter's own and is not worked out: 10 times 300 still shows 1234.50, and
    // a missing one 0.00.
    const std::vector<QStringList> expected = {
        {"2024-05-06 10:01:02", "sh600000", "卖出", "市价", "10.00", "300", "1234.50", "已成交"},
        {"t2", "SZ300905", "卖出", "市价", "9.88", "300", "0.00", "已报"},
        {"t3", "", "卖出", "市价", "0.00", "12.5", "0.00", ""},
        {"t4", "", "买入", "限价", "0.00", "0", "0.00", ""},
        {"t5", "", "买入", "限价", "0.00", "0", "0.00", ""},
        {"t6", "", "买入", "限价", "0.00", "0", "0.00", ""},
        {"t7", "sz159915", "买入", "限价", "3.950", "1000", "3950.00", "已报"},
    };
    // Has to hold before the loop, which uses the grid's row count to index expected.
    ASSERT_EQ(m_grid->RowCount(), int(expected.size()));
    for (int row = 0; row < m_grid->RowCount(); ++row) {
        // Joined into one string, a row that differs prints as a whole, and a missing cell shows
        // as well.
        EXPECT_EQ(Row(row).join(u'|'), expected[row].join(u'|')) << row;
        // 买入 in the rising colour, 卖出 in the falling one; no other cell moves.
        const KsRiseFall::Trend side = expected[row][2] == QString::fromUtf8("买入") ? KsRiseFall::Trend::Rising
                                                                                     : KsRiseFall::Trend::Falling;
        // Column 2 is the side; the columns from 8 on are hidden here.
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(m_grid->CellTrend(row, column), column == 2 ? side : KsRiseFall::Trend::Flat) << row << "," << column;
    }
    EXPECT_EQ(Summary(), QString::fromUtf8("共 7 条委托记录（账号 alice&co）"));
    // The summary shows the account as typed, the request its escaped form. Comparing the whole
    // list also proves that one click sends one request.
    EXPECT_EQ(m_counter.Targets(), std::vector<std::string>{"/api/orders.php?user=alice%26co&token=tok%201"});
}

TEST_F(ReviewPageTest, EveryActivationAndClickAsksAgain)
{
    Activate();
    Activate();
    ClickRefresh();
    // Two activations and one click make three: the page does not reuse an earlier answer.
    EXPECT_EQ(m_counter.Targets().size(), 3u);
}

TEST_F(ReviewPageTest, AcceptedWithoutOrdersShowsZeroRecords)
{
    for (const char* body : {R"({"ok":true,"orders":[]})", R"({"ok":true})"}) {
        // Loads rows again in each round, so that a count of 0 means this reply cleared them.
        LoadTwoOrders();
        m_counter.Reply(body);
        ClickRefresh();
        EXPECT_EQ(m_grid->RowCount(), 0) << body;
        // A reply without an orders field counts the same as one with an empty list, as long as ok
        // is true.
        EXPECT_EQ(Summary(), QString::fromUtf8("共 0 条委托记录（账号 alice&co）")) << body;
    }
}

// Once the counter has answered for the account, an empty table says it
// holds no orders; until then, and after a refusal, it asks for a login.
TEST_F(ReviewPageTest, EmptyTableTellsALoggedInAccountItHasNoOrders)
{
    const QString logInFirst = QString::fromUtf8("暂无委托记录：登录柜台后点“刷新记录”");
    // The refusals come first, while the table still asks for a login, to show that they leave
    // that text alone; the accepted replies then change it. The first row has an accepting body
    // under status 502, so the status counts as well as the body.
    struct Case {
        std::string reply;
        int status;
        QString emptyText; // after the refresh
    } cases[] = {
        {R"({"ok":true})", 502, logInFirst},
        {R"({"ok":false,"msg":"令牌已失效"})", 200, logInFirst},
        {R"({"ok":true,"orders":[]})", 200, QStringLiteral("暂无委托记录")},
        {R"({"ok":true})", 200, QStringLiteral("暂无委托记录")},
    };
    EXPECT_EQ(m_grid->EmptyText(), logInFirst);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        m_counter.Reply(c.reply, c.status);
        ClickRefresh();
        EXPECT_EQ(m_grid->EmptyText(), c.emptyText);
        EXPECT_EQ(m_grid->RowCount(), 0);
    }
}

TEST_F(ReviewPageTest, RefusedRepliesKeepTheRows)
{
    // The counter's own msg follows the fixed prefix. Without one, or when the body is no JSON,
    // 未知错误 takes its place.
    struct Case {
        const char* body;
        const char* summary;
    } cases[] = {
        {R"({"ok":false,"msg":"令牌已失效"})", "柜台返回错误：令牌已失效"},
        {R"({"ok":false})", "柜台返回错误：未知错误"},
        {"<html>502</html>", "柜台返回错误：未知错误"},
    };
    // Loaded once for all rounds, so the two rows have to outlast three refusals in succession.
    LoadTwoOrders();
    for (const Case& c : cases) {
        m_counter.Reply(c.body);
        ClickRefresh();
        EXPECT_EQ(Summary(), QString::fromUtf8(c.summary)) << c.body;
        EXPECT_EQ(m_grid->RowCount(), 2) << c.body;
    }
}

TEST_F(ReviewPageTest, UnreachableCounterKeepsTheRows)
{
    LoadTwoOrders();
    ClosedPort closed;
    // Changed only after the load: the rows must come from a counter that answered before the next
    // request finds none.
    SessionRecord::Instance().SetApiBase("http://127.0.0.1:" + std::to_string(closed.Port()));
    ClickRefresh();
    EXPECT_EQ(Summary(), QString::fromUtf8("无法连接柜台：委托记录未刷新"));
    // Looks at a cell and not just the count, so the rows are known to be the old ones.
    EXPECT_EQ(Row(1).first(), QStringLiteral("t2"));
}

TEST_F(ReviewPageTest, WithoutCounterLoginNothingIsSent)
{
    // Puts an account's orders on screen first, so that there is something to take away.
    LoadTwoOrders();
    SessionRecord& session = SessionRecord::Instance();
    // Each login lacks something: guest without a token, guest with one left over, and a named
    // account without a token. None of them may reach the counter.
    for (auto [account, token] : {std::pair{"guest", ""}, std::pair{"guest", "old"}, std::pair{"alice", ""}}) {
        session.Account = account;
        session.Token = token;
        Activate();
        EXPECT_EQ(Summary(), QString::fromUtf8("离线体验模式：未登录柜台，无委托记录")) << account;
    }
    // The one request is from LoadTwoOrders; the three activations add none.
    EXPECT_EQ(m_counter.Targets().size(), 1u);
    // The orders were the logged-in account's: guest mode shows none of them.
    EXPECT_EQ(m_grid->RowCount(), 0);
}

TEST_F(ReviewPageTest, InProgressTextIsOnScreenBeforeTheRequest)
{
    // A window that is not exposed gets no paint events, so the label could not be seen to show
    // its text.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    const QString inProgress = QString::fromUtf8("正在刷新委托记录...");
    m_counter.Reply(R"({"ok":true,"orders":[]})");
    // The click runs inside the helper, which needs the label, the text to look for and the
    // counter to tell which came first.
    EXPECT_TRUE(PaintedBeforeRequest(m_page->Item(IDC_REVIEW_SUMMARY), Shows(m_page->Item<QLabel>(IDC_REVIEW_SUMMARY), inProgress), m_counter,
                                     [this] { ClickRefresh(); }));
    EXPECT_EQ(m_counter.Count(), 1);
    // The text must give way to the result once the answer is in.
    EXPECT_NE(Summary(), inProgress);
}

TEST_F(ReviewPageTest, FillsShowWhenTheCounterSendsThem)
{
    // Fills as numbers, in quotes, as zeros and missing altogether. One row with fills is enough
    // for the columns to show, so t4 gets blank cells.
    m_counter.Reply(R"({"ok":true,"orders":[)"
                      R"({"time":"t1","code":"sh600000","qty":300,"status":"已成","filled_qty":300,"avg_price":10.1},)"
                      R"({"time":"t2","code":"sh510300","qty":1000,"status":"已成","filled_qty":"1000","avg_price":"3.9876"},)"
                      R"({"time":"t3","code":"sz000001","qty":100,"status":"已报","filled_qty":0,"avg_price":0},)"
                      R"({"time":"t4","code":"sz000002","qty":100,"status":"已报"})"
                      R"(]})");
    ClickRefresh();
    // A filled quantity of 0 shows as "0", but an average price of 0 stays blank. The average
    // takes the decimals of its code: 3.9876 for sh510300 becomes 3.988.
    const std::vector<QStringList> expected = {
        {"t1", "sh600000", "买入", "限价", "0.00", "300", "0.00", "已成", "300", "10.10"},
        {"t2", "sh510300", "买入", "限价", "0.000", "1000", "0.00", "已成", "1000", "3.988"},
        {"t3", "sz000001", "买入", "限价", "0.00", "100", "0.00", "已报", "0", ""},
        {"t4", "sz000002", "买入", "限价", "0.00", "100", "0.00", "已报", "", ""},
    };
    ASSERT_EQ(m_grid->RowCount(), int(expected.size()));
    for (int row = 0; row < m_grid->RowCount(); ++row)
        EXPECT_EQ(Row(row).join(u'|'), expected[row].join(u'|')) << row;
    // The widths of the last two columns, checked now that they are visible.
    EXPECT_EQ(m_grid->ColumnWidth(8), 76);
    EXPECT_EQ(m_grid->ColumnWidth(9), 80);

    // A counter without fills hides the two columns again.
    m_counter.Reply(R"({"ok":true,"orders":[{"time":"t5","code":"sh600000","status":"已成"}]})");
    ClickRefresh();
    // Eight cells mean that both fill columns are gone again.
    EXPECT_EQ(Row(0).size(), 8);
}

// Rows of every kind, with the order ids a cancel would name.
const char* const kMixedOrders =
    R"({"ok":true,"orders":[)"
    R"({"order_id":"11","time":"t1","code":"sh600000","side":"buy","qty":300,"status":"已报"},)"
    R"({"order_id":"12","time":"t2","code":"sz000001","side":"sell","qty":"500","status":"已成"},)"
    R"({"order_id":"13","time":"t3","code":"sh600036","side":"buy","qty":100,"status":"已撤"},)"
    R"({"order_id":"14","time":"t4","code":"sh600519","side":"buy","qty":100,"status":"废单：可用资金不足"},)"
    R"({"time":"t5","code":"sh601318","side":"buy","qty":100,"status":"已报"},)"
    R"({"order_id":"16","time":"t6","code":"sz300905","side":"SELL","qty":200,"status":"已报"})"
    R"(]})";

// Starts every test with the rows of kMixedOrders and one request already counted, so
// m_counter.Count() == 1 in a test means that it sent nothing more there.
class ReviewPageCancelTest : public ReviewPageTest {
protected:
    void SetUp() override
    {
        ReviewPageTest::SetUp();
        // Set before the click, as the click asks for it at once.
        m_counter.Reply(kMixedOrders);
        ClickRefresh();
        ASSERT_EQ(m_grid->RowCount(), 6);
    }

    QPushButton* CancelButton() const { return m_page->Item<QPushButton>(IDC_REVIEW_CANCEL); }
    // row is the order's place in the counter's list, also while the grid is sorted: after a
    // descending sort by code, row 0 is found at the bottom.
    QPoint RowCentre(int row) const { return m_grid->RowRect(row).center(); }
    // The click goes to the viewport because a Qt scroll area gets its mouse events there and not
    // on the view itself.
    void Select(int row) { QTest::mouseClick(m_grid->View()->viewport(), Qt::LeftButton, {}, RowCentre(row)); }
    // The actions the rows' context menu gets for row.
    QStringList MenuFor(int row)
    {
        QMenu menu;
        // Emits the grid's signal by hand, so no menu pops up and blocks the test. The page's slot
        // fills the menu before emit returns, which is why the actions can be read right after it.
        emit m_grid->ContextMenuRequested(menu, row);
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << action->text();
        return texts;
    }
    VelCancelConfirm* Confirmation() const
    {
        VelCancelConfirm* confirm = m_page->findChild<VelCancelConfirm*>();
        // A confirmation that is hidden but not yet deleted counts as none.
        return confirm && confirm->isVisible() ? confirm : nullptr;
    }
    // Answers the open confirmation and lets it go.
    void Answer(bool cancelOrder)
    {
        // Fetched before the click and not used after it, since answering gets the dialog deleted.
        VelCancelConfirm* confirm = Confirmation();
        ASSERT_NE(confirm, nullptr);
        QTest::mouseClick(cancelOrder ? confirm->CancelOrderButton() : confirm->KeepButton(), Qt::LeftButton);
        // Waits for the dialog to be deleted and not only hidden, or the next search could find
        // the old one. Waiting for the page as well covers the cancel request and the reload after
        // it.
        ASSERT_TRUE(WaitUntil([this] { return !m_page->findChild<VelCancelConfirm*>() && !m_page->Busy(); }));
    }
};

TEST_F(ReviewPageCancelTest, OnlyRestingOrdersWithAnIdAreOffered)
{
    // Row n holds the order with id 11 + n, except row 4, which has none. The question is null
    // where no confirmation may open.
    struct Case {
        int row;
        bool offered;
        const char* question;
    } cases[] = {
        {0, true, "确认撤单 sh600000 买入 300股？"},
        {1, false, nullptr}, // filled
        {2, false, nullptr}, // cancelled
        {3, false, nullptr}, // rejected
        {4, false, nullptr}, // resting, but the counter named no order id
        {5, true, "确认撤单 sz300905 卖出 200股？"},
    };
    EXPECT_FALSE(CancelButton()->isEnabled()); // nothing selected
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Select(c.row);
        // Makes sure the click hit the row before anything is concluded from the button.
        ASSERT_EQ(m_grid->SelectedRow(), c.row);
        EXPECT_EQ(CancelButton()->isEnabled(), c.offered);
        const QStringList chart{QStringLiteral("查看K线")};
        // The chart is on offer for every order; 撤单 follows it only where the button is enabled
        // too.
        EXPECT_EQ(MenuFor(c.row), c.offered ? chart + QStringList{QStringLiteral("撤单")} : chart);
        // A double click is the third way to the confirmation and must obey the same rule as the
        // button and the menu.
        QTest::mouseDClick(m_grid->View()->viewport(), Qt::LeftButton, {}, RowCentre(c.row));
        ASSERT_EQ(Confirmation() != nullptr, c.offered);
        if (c.offered) {
            EXPECT_EQ(Confirmation()->text(), QString::fromUtf8(c.question));
            // Closes the dialog without cancelling, so the next row starts with none open.
            Answer(false);
        }
    }
    EXPECT_TRUE(MenuFor(-1).isEmpty()); // below the last row
    // A reload drops the selection with the rows it showed.
    Select(0);
    ClickRefresh();
    EXPECT_FALSE(CancelButton()->isEnabled());
    // One load in SetUp and one just now: selecting, opening menus and declining sent nothing.
    EXPECT_EQ(m_counter.Count(), 2);
}

// 查看K线 asks for the chart of the row's own code, whatever its state,
// and sends nothing to the counter.
TEST_F(ReviewPageCancelTest, ChartOfTheRowFromItsMenu)
{
    // Records each signal with its arguments; charts[i][0] is the code passed the i-th time.
    QSignalSpy charts(m_page, &CVelReviewPage::HistoryRequested);
    // A filled order, a resting one without an id, and one that could be cancelled.
    for (const int row : {1, 4, 5}) {
        QMenu menu;
        emit m_grid->ContextMenuRequested(menu, row);
        ASSERT_FALSE(menu.actions().isEmpty());
        // The chart comes first in the menu; triggering the action does what choosing it would,
        // without showing the menu.
        menu.actions().first()->trigger();
    }
    ASSERT_EQ(charts.size(), 3);
    EXPECT_EQ(charts[0][0].toString(), QStringLiteral("sz000001"));
    EXPECT_EQ(charts[1][0].toString(), QStringLiteral("sh601318"));
    EXPECT_EQ(charts[2][0].toString(), QStringLiteral("sz300905"));
    // The one request is the load in SetUp.
    EXPECT_EQ(m_counter.Count(), 1);
}

// Sorted, the rows show in another order than the counter's; a double
// click asks about the order of the row clicked.
TEST_F(ReviewPageCancelTest, ADoubleClickOnASortedListTakesTheRowsOwnOrder)
{
    m_grid->SortBy(1, KsGridSort::Descending); // 代码
    // The six orders take indices 1 to 6 of ShownRows(), so 1 is the top row and 6 the bottom one.
    // Both are checked to be sure that the sort has turned the list round.
    ASSERT_EQ(m_grid->ShownRows().at(1).at(1), QStringLiteral("sz300905"));
    ASSERT_EQ(m_grid->ShownRows().at(6).at(1), QStringLiteral("sh600000"));
    // Asks the view's model for its first shown row, whichever order that is; RowCentre would look
    // up an order by its place in the counter's list.
    const QRect top = m_grid->View()->visualRect(m_grid->View()->model()->index(0, 0));
    const QPoint onTop(top.left() + 4, top.center().y());
    // A double click is a click and then the second press.
    QTest::mouseClick(m_grid->View()->viewport(), Qt::LeftButton, {}, onTop);
    QTest::mouseDClick(m_grid->View()->viewport(), Qt::LeftButton, {}, onTop);
    ASSERT_NE(Confirmation(), nullptr);
    // The top row is the counter's last order. Taking the shown position for the order's index
    // would ask about sh600000 here.
    EXPECT_EQ(Confirmation()->text(), QString::fromUtf8("确认撤单 sz300905 卖出 200股？"));
    Answer(false);
    // The same from the other side: order 0 now sits at the bottom and must still be asked about
    // as itself.
    Select(0);
    QTest::mouseDClick(m_grid->View()->viewport(), Qt::LeftButton, {}, RowCentre(0));
    ASSERT_NE(Confirmation(), nullptr);
    EXPECT_EQ(Confirmation()->text(), QString::fromUtf8("确认撤单 sh600000 买入 300股？"));
    Answer(false);
}

// Opens the confirmation in each of the three ways, by button, menu and double click, and declines
// it with the button, Escape and Enter.
TEST_F(ReviewPageCancelTest, KeepingTheOrderSendsNothing)
{
    PageTestService cancels{true, "/api/order.php"};
    // From here on a cancel would go to this peer, where it would be counted.
    SessionRecord::Instance().SetApiBase(cancels.Url());
    Select(0);
    QTest::mouseClick(CancelButton(), Qt::LeftButton);
    Answer(false);
    QMenu menu;
    emit m_grid->ContextMenuRequested(menu, 5);
    // Both actions must be there, so that the last one is 撤单 and not the chart.
    ASSERT_EQ(menu.actions().size(), 2);
    menu.actions().last()->trigger();
    ASSERT_NE(Confirmation(), nullptr);
    // Sent to the dialog itself, since Answer only knows its two buttons.
    QTest::keyClick(Confirmation(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([this] { return !m_page->findChild<VelCancelConfirm*>(); }));
    QTest::mouseDClick(m_grid->View()->viewport(), Qt::LeftButton, {}, RowCentre(0));
    ASSERT_NE(Confirmation(), nullptr);
    QTest::keyClick(Confirmation(), Qt::Key_Return); // Enter keeps the order too
    ASSERT_TRUE(WaitUntil([this] { return !m_page->findChild<VelCancelConfirm*>(); }));
    // Neither the peer for cancels nor the counter with the list heard anything after the setup.
    EXPECT_EQ(cancels.Count(), 0);
    EXPECT_EQ(m_counter.Count(), 1);
}

// Each outcome of a cancel in the status bar. The counter's cancel endpoint
// is a second loopback peer; after the reply the page reloads from there,
// which has no order list, so the summary line tells that the reload went
// out.
TEST_F(ReviewPageCancelTest, TheOutcomeShowsInTheStatusBarAndTheListReloads)
{
    // The counter's msg is shown as it came; without one a fixed text stands in, by the value of
    // ok. A status of 504 outweighs an accepting body, and like an unreadable reply it leaves the
    // outcome unknown instead of calling it failed.
    struct Case {
        const char* reply;
        int status;
        const char* message;
    } cases[] = {
        {R"({"ok":true,"msg":"撤单成功"})", 200, "撤单成功"},
        {R"({"ok":true})", 200, "撤单成功"},
        {R"({"ok":false,"msg":"委托已成交，无法撤单"})", 200, "委托已成交，无法撤单"},
        {R"({"ok":false})", 200, "柜台返回失败"},
        {R"({"ok":true,"msg":"撤单成功"})", 504, "撤单结果未知：http 504，请刷新记录查看"},
        {"<html>busy</html>", 200, "撤单结果未知：应答无法识别，请刷新记录查看"},
    };
    const std::string ordersBase = m_counter.Url();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The peer of the round before is gone by now, so the address must go back first. The
        // refresh also replaces the failure text that round left in the summary; otherwise the
        // check at the end could pass without a reload.
        SessionRecord::Instance().SetApiBase(ordersBase);
        ClickRefresh();
        // A new peer for each round, so Bodies() holds only what this round sent.
        PageTestService cancels{true, "/api/order.php"};
        cancels.Reply(c.reply, c.status);
        SessionRecord::Instance().SetApiBase(cancels.Url());
        // Row 5 is the order with id 16, which the body below must name.
        Select(5);
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        Answer(true);
        EXPECT_EQ(m_host.Message(), QString::fromUtf8(c.message));
        // Sent once, never again by itself, also when the outcome is unknown.
        EXPECT_EQ(cancels.Bodies(), std::vector<std::string>{"action=cancel&user=alice%26co&token=tok%201&order_id=16"});
        EXPECT_EQ(Summary(), QString::fromUtf8("无法连接柜台：委托记录未刷新"));
    }
}

TEST_F(ReviewPageCancelTest, AnUnreachableCounterIsSaid)
{
    ClosedPort closed;
    // Changed after SetUp has loaded the list, so there is an order to select.
    SessionRecord::Instance().SetApiBase("http://127.0.0.1:" + std::to_string(closed.Port()));
    Select(0);
    QTest::mouseClick(CancelButton(), Qt::LeftButton);
    Answer(true);
    // With no connection made the order can't have reached the counter, so the text says it was
    // not sent and doesn't call the outcome unknown.
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("无法连接柜台：撤单未发送"));
    // The failed cancel leaves all six orders in the table.
    EXPECT_EQ(m_grid->RowCount(), 6);
}

} // namespace
