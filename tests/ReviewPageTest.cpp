#include "ui/pages/VelReviewPage.h"

#include "PageHostWindow.h"
#include "PageTestService.h"
#include "PaintedBeforeRequest.h"
#include "ResourceIds.h"
#include "session/ConfigStore.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"
#include "ui/kit/KsGridCtrl.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ReviewPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord& session = SessionRecord::Instance();
        session.Account = "alice&co";
        session.Token = "tok 1";
        session.SetApiBase(m_counter.Url());
        m_page = new CVelReviewPage(&m_host);
        m_host.Show(m_page);
        m_grid = KsGridCtrl::FromWindow(m_page->Item(IDC_REVIEW_GRID));
        ASSERT_NE(m_grid, nullptr);
    }

    QString Summary() const { return m_page->Item<QLabel>(IDC_REVIEW_SUMMARY)->text(); }
    void ClickRefresh() { QTest::mouseClick(m_page->Item<QPushButton>(IDC_REVIEW_REFRESH), Qt::LeftButton); }

    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < m_grid->ColumnCount(); ++column)
            cells << m_grid->CellText(row, column);
        return cells;
    }

    void LoadTwoOrders()
    {
        m_counter.Reply(R"({"ok":true,"orders":[{"time":"t1","code":"a","side":"buy"},{"time":"t2","code":"b"}]})");
        ClickRefresh();
        ASSERT_EQ(m_grid->RowCount(), 2);
    }

    TempDir m_dir;
    PageTestService m_counter{false, "/api/orders.php"};
    PageHostWindow m_host;
    CVelReviewPage* m_page = nullptr;
    KsGridCtrl* m_grid = nullptr;
};

TEST_F(ReviewPageTest, ColumnsAndFirstTexts)
{
    const char* headings[] = {"委托时间", "代码", "方向", "价格类型", "委托价", "数量", "金额", "状态"};
    const int widths[] = {140, 96, 60, 72, 80, 76, 100, 80};
    const bool right[] = {false, false, false, false, true, true, true, false};
    QTreeWidget* view = m_grid->View();
    ASSERT_EQ(m_grid->ColumnCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(view->headerItem()->text(i), QString::fromUtf8(headings[i]));
        EXPECT_EQ(view->columnWidth(i), widths[i]) << i;
        EXPECT_EQ(bool(view->headerItem()->textAlignment(i) & Qt::AlignRight), right[i]) << i;
    }
    EXPECT_EQ(m_grid->EmptyText(), QString::fromUtf8("暂无委托记录：登录柜台后点“刷新记录”"));
    EXPECT_EQ(Summary(), QString::fromUtf8("暂无委托记录"));
    EXPECT_TRUE(m_counter.Targets().empty());
}

TEST_F(ReviewPageTest, LayoutFollowsThePageSize)
{
    for (const QSize size : {QSize(660, 534), QSize(800, 500)}) {
        m_page->resize(size);
        const int w = size.width();
        const int h = size.height();
        EXPECT_EQ(m_page->Item(IDC_REVIEW_REFRESH)->geometry(), QRect(8, 8, 72, 26));
        EXPECT_EQ(m_page->Item(IDC_REVIEW_SUMMARY)->geometry(), QRect(88, 12, w - 96, 18));
        EXPECT_EQ(m_page->Item(IDC_REVIEW_GRID)->geometry(), QRect(8, 42, w - 16, h - 50));
    }
}

TEST_F(ReviewPageTest, OrderCellsAsTheCounterSentThem)
{
    m_counter.Reply(R"({"ok":true,"orders":[)"
                      R"({"time":"2024-05-06 10:01:02","code":"sh600000","side":"sell","price_type":"market",)"
                      R"("price":10,"qty":300,"amount":1234.5,"status":"已成交"},)"
                      R"({"time":"t2","code":"SZ300905","side":"SELL","price_type":"MARKET","price":"9.876","qty":"300","status":"已报"},)"
                      R"({"time":"t3","side":"Sell","price_type":"Market","qty":12.5},)"
                      R"({"time":"t4","side":"buy","price_type":"limit"},)"
                      R"({"time":"t5","side":"sell ","price_type":"marketable"},)"
                      R"({"time":"t6","side":"ｓｅｌｌ"})"
                      R"(]})");
    ClickRefresh();

    const std::vector<QStringList> expected = {
        {"2024-05-06 10:01:02", "sh600000", "卖出", "市价", "10.00", "300", "1234.50", "已成交"},
        {"t2", "SZ300905", "卖出", "市价", "9.88", "300", "0.00", "已报"},
        {"t3", "", "卖出", "市价", "0.00", "12.5", "0.00", ""},
        {"t4", "", "买入", "限价", "0.00", "0", "0.00", ""},
        {"t5", "", "买入", "限价", "0.00", "0", "0.00", ""},
        {"t6", "", "买入", "限价", "0.00", "0", "0.00", ""},
    };
    ASSERT_EQ(m_grid->RowCount(), int(expected.size()));
    for (int row = 0; row < m_grid->RowCount(); ++row)
        EXPECT_EQ(Row(row).join(u'|'), expected[row].join(u'|')) << row;
    EXPECT_EQ(Summary(), QString::fromUtf8("共 6 条委托记录（账号 alice&co）"));
    EXPECT_EQ(m_counter.Targets(), std::vector<std::string>{"/api/orders.php?user=alice%26co&token=tok%201"});
}

TEST_F(ReviewPageTest, EveryActivationAndClickAsksAgain)
{
    m_page->OnPageActivated();
    m_page->OnPageActivated();
    ClickRefresh();
    EXPECT_EQ(m_counter.Targets().size(), 3u);
}

TEST_F(ReviewPageTest, AcceptedWithoutOrdersShowsZeroRecords)
{
    for (const char* body : {R"({"ok":true,"orders":[]})", R"({"ok":true})"}) {
        LoadTwoOrders();
        m_counter.Reply(body);
        ClickRefresh();
        EXPECT_EQ(m_grid->RowCount(), 0) << body;
        EXPECT_EQ(Summary(), QString::fromUtf8("共 0 条委托记录（账号 alice&co）")) << body;
    }
}

TEST_F(ReviewPageTest, RefusedRepliesKeepTheRows)
{
    struct Case {
        const char* body;
        const char* summary;
    } cases[] = {
        {R"({"ok":false,"msg":"令牌已失效"})", "柜台返回错误：令牌已失效"},
        {R"({"ok":false})", "柜台返回错误：未知错误"},
        {"<html>502</html>", "柜台返回错误：未知错误"},
    };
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
    SessionRecord::Instance().SetApiBase("http://127.0.0.1:" + std::to_string(closed.Port()));
    ClickRefresh();
    EXPECT_EQ(Summary(), QString::fromUtf8("无法连接柜台：委托记录未刷新"));
    EXPECT_EQ(Row(1).first(), QStringLiteral("t2"));
}

TEST_F(ReviewPageTest, WithoutCounterLoginNothingIsSent)
{
    LoadTwoOrders();
    SessionRecord& session = SessionRecord::Instance();
    for (auto [account, token] : {std::pair{"guest", ""}, std::pair{"guest", "old"}, std::pair{"alice", ""}}) {
        session.Account = account;
        session.Token = token;
        m_page->OnPageActivated();
        EXPECT_EQ(Summary(), QString::fromUtf8("离线体验模式：未登录柜台，无委托记录")) << account;
    }
    EXPECT_EQ(m_counter.Targets().size(), 1u);
    EXPECT_EQ(m_grid->RowCount(), 2);
}

TEST_F(ReviewPageTest, InProgressTextIsOnScreenBeforeTheRequest)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    const QString inProgress = QString::fromUtf8("正在刷新委托记录...");
    m_counter.Reply(R"({"ok":true,"orders":[]})");
    EXPECT_TRUE(PaintedBeforeRequest(m_page->Item(IDC_REVIEW_SUMMARY), Shows(m_page->Item<QLabel>(IDC_REVIEW_SUMMARY), inProgress), m_counter,
                                     [this] { ClickRefresh(); }));
    EXPECT_EQ(m_counter.Count(), 1);
    EXPECT_NE(Summary(), inProgress);
}

} // namespace
