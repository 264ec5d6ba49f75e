// The security panel beside the chart on 合约, against a quote engine on
// loopback whose quote answers the test sets.
#include "ui/pages/VelSecurityPanel.h"

#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelDepthPainter.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelTicksList.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <string>
#include <mutex>

namespace {

// A quote of sh600000 with every field the panel shows; last is the one
// value the tests move.
std::string StockQuote(double last)
{
    return R"({"items":[{"code":"sh600000","name":"浦发银行","last":)" + std::to_string(last)
        + R"(,"pre_close":10.00,"open":10.05,"high":10.80,"low":9.90,"change":)" + std::to_string(last - 10)
        + R"(,"change_pct":)" + std::to_string((last - 10) * 10)
        + R"(,"volume":123456,"amount":154321000,)"
          R"("bid1":10.49,"bid1_vol":1200,"bid2":10.48,"bid2_vol":300,"ask1":10.51,"ask1_vol":500,)"
          R"("ask2":10.52,"ask2_vol":800,"limit_up":11.00,"limit_down":9.00}]})";
}

const char kIndexQuote[] =
    R"({"items":[{"code":"sh000001","name":"上证指数","last":3312.45,"pre_close":3292.04,"open":3295.1,)"
    R"("high":3320.5,"low":3288.7,"change":20.41,"change_pct":0.62,"volume":9876543,"amount":1.2e11}]})";

// Answers /api/quote with the body set last, counting the requests, and
// /api/kline with one bar; a held quote waits until it is let go.
class QuoteEngine {
public:
    QuoteEngine()
    {
        m_server.Routes().Get("/api/quote", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            ++m_quotes;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !m_hold; });
            res.set_content(m_quote, "application/json");
        });
        m_server.Routes().Get("/api/ticks", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            m_tickTargets.push_back(req.target);
            res.set_content(m_ticks, "application/json");
        });
        m_server.Routes().Get("/api/kline", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"bars":[{"date":"2024-01-02","open":10,"high":10.8,"low":9.9,"close":10.5,)"
                            R"("volume":100}]})",
                            "application/json");
        });
        m_server.Start();
    }
    ~QuoteEngine() { Hold(false); }

    void SetQuote(std::string body) { std::lock_guard lock(m_mutex); m_quote = std::move(body); }
    void SetTicks(std::string body) { std::lock_guard lock(m_mutex); m_ticks = std::move(body); }
    std::vector<std::string> TickTargets() const { std::lock_guard lock(m_mutex); return m_tickTargets; }
    void Hold(bool hold)
    {
        std::lock_guard lock(m_mutex);
        m_hold = hold;
        m_changed.notify_all();
    }
    int Quotes() const { std::lock_guard lock(m_mutex); return m_quotes; }
    int Port() const { return m_server.Port(); }

private:
    LoopbackHttpServer m_server;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_quote = StockQuote(10.5);
    std::string m_ticks = R"({"items":[]})";
    std::vector<std::string> m_tickTargets;
    bool m_hold = false;
    int m_quotes = 0;
};

class SecurityPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
        m_page = std::make_unique<CVelContractPage>(&m_host);
        m_host.Show(m_page.get());
    }

    VelSecurityPanel* Panel() const { return m_page->Panel(); }

    // Queries code as a user does and waits until the panel shows a quote.
    void Open(const QString& code)
    {
        m_page->ShowCode(code);
        ASSERT_TRUE(WaitUntil([this] { return !VelInputBlock::IsBlocked(m_page.get()); }));
        ASSERT_TRUE(WaitUntil([this] { return Panel()->Summary().last != QStringLiteral("--"); }));
    }

    // One tick, and the quote it asked for answered and shown.
    void TickUntil(const QString& last)
    {
        m_page->OnTick();
        ASSERT_TRUE(WaitUntil([&] { return Panel()->Summary().last == last; }));
    }

    static QString FieldValue(const VelQuoteSummary& summary, const char* label)
    {
        for (const VelQuoteSummary::Field& field : summary.fields) {
            if (field.label == QString::fromUtf8(label))
                return field.value;
        }
        return QStringLiteral("<none>");
    }

    TempDir m_dir;
    QuoteEngine m_engine;
    PageHostWindow m_host;
    std::unique_ptr<CVelContractPage> m_page;
};

TEST_F(SecurityPanelTest, ShowsTheQuoteAndTheBookOfTheQueriedCode)
{
    Open(QStringLiteral("sh600000"));
    const VelQuoteSummary& s = Panel()->Summary();
    EXPECT_EQ(s.name, QStringLiteral("浦发银行"));
    EXPECT_EQ(s.code, QStringLiteral("sh600000"));
    EXPECT_EQ(s.last, QStringLiteral("10.50"));
    EXPECT_EQ(s.change, QStringLiteral("+0.50"));
    EXPECT_EQ(s.changePercent, QStringLiteral("+5.00%"));
    EXPECT_EQ(s.trend, KsRiseFall::Trend::Rising);
    const struct {
        const char* label;
        const char* value;
    } fields[] = {{"今开", "10.05"}, {"昨收", "10.00"}, {"最高", "10.80"}, {"最低", "9.90"},
                  {"成交量", "12.35万"}, {"成交额", "1.54亿"}};
    ASSERT_EQ(s.fields.size(), std::size(fields));
    for (const auto& f : fields)
        EXPECT_EQ(FieldValue(s, f.label), QString::fromUtf8(f.value)) << f.label;
    EXPECT_EQ(s.fields[3].trend, KsRiseFall::Trend::Falling);

    const VelDepthView& book = Panel()->Book()->View();
    EXPECT_EQ(book.prices[4], QStringLiteral("10.51")); // 卖一
    EXPECT_EQ(book.lots[4], QStringLiteral("5"));
    EXPECT_EQ(book.prices[5], QStringLiteral("10.49")); // 买一
    EXPECT_EQ(book.lots[5], QStringLiteral("12"));
    EXPECT_EQ(book.prices[0], QStringLiteral("--"));
    EXPECT_EQ(book.limitUp, QStringLiteral("11.00"));
    EXPECT_EQ(book.limitDown, QStringLiteral("9.00"));
    for (QWidget* part : {static_cast<QWidget*>(Panel()->Book()), static_cast<QWidget*>(Panel()->BuyButton()),
                          static_cast<QWidget*>(Panel()->SellButton())})
        EXPECT_TRUE(part->isVisible());
}

// An index is quoted, never traded: its level, change and range, no book
// and no order buttons.
TEST_F(SecurityPanelTest, AnIndexShowsItsLevelAndRangeWithoutBookOrButtons)
{
    m_engine.SetQuote(kIndexQuote);
    Open(QStringLiteral("sh000001"));
    const VelQuoteSummary& s = Panel()->Summary();
    EXPECT_EQ(s.last, QStringLiteral("3312.45"));
    EXPECT_EQ(s.change, QStringLiteral("+20.41"));
    EXPECT_EQ(s.changePercent, QStringLiteral("+0.62%"));
    EXPECT_EQ(FieldValue(s, "最高"), QStringLiteral("3320.50"));
    EXPECT_EQ(FieldValue(s, "最低"), QStringLiteral("3288.70"));
    EXPECT_EQ(s.fields.size(), 4u);
    EXPECT_FALSE(Panel()->Book()->isVisible());
    EXPECT_FALSE(Panel()->BuyButton()->isVisible());
    EXPECT_FALSE(Panel()->SellButton()->isVisible());

    // A share after the index gets them back.
    m_engine.SetQuote(StockQuote(10.5));
    Open(QStringLiteral("sh600000"));
    EXPECT_TRUE(Panel()->Book()->isVisible());
    EXPECT_TRUE(Panel()->BuyButton()->isVisible());
}

// Each tick asks again in the background: the page keeps taking input
// while the answer waits, a tick meanwhile sends nothing more, and a failed
// answer leaves no stale price to order at.
TEST_F(SecurityPanelTest, RefreshesEachTickInTheBackground)
{
    Open(QStringLiteral("sh600000"));
    m_engine.SetQuote(StockQuote(10.6));
    TickUntil(QStringLiteral("10.60"));

    m_engine.Hold(true);
    const int before = m_engine.Quotes();
    m_page->OnTick();
    ASSERT_TRUE(WaitUntil([&] { return m_engine.Quotes() == before + 1; }));
    EXPECT_FALSE(VelInputBlock::IsBlocked(m_page.get()));
    m_page->OnTick();
    m_engine.SetQuote(R"({"items":[]})");
    m_engine.Hold(false);
    ASSERT_TRUE(WaitUntil([&] { return Panel()->Summary().last == QStringLiteral("--"); }));
    EXPECT_EQ(m_engine.Quotes(), before + 1);
    EXPECT_EQ(Panel()->Book()->View().prices[4], QStringLiteral("--"));
}

// An answer for the code shown before is not shown over the new one.
TEST_F(SecurityPanelTest, AnAnswerForTheCodeBeforeIsNotShown)
{
    Open(QStringLiteral("sh600000"));
    m_engine.Hold(true);
    const int before = m_engine.Quotes();
    m_page->OnTick();
    ASSERT_TRUE(WaitUntil([&] { return m_engine.Quotes() == before + 1; }));
    m_page->ShowCode(QStringLiteral("sh000001"));
    EXPECT_EQ(Panel()->Summary().last, QStringLiteral("--"));
    m_engine.SetQuote(kIndexQuote);
    m_engine.Hold(false);
    ASSERT_TRUE(WaitUntil([&] { return Panel()->Summary().last == QStringLiteral("3312.45"); }));
    EXPECT_EQ(Panel()->Summary().code, QStringLiteral("sh000001"));
}

// The fold button hides the panel and keeps the choice; a write of the key
// (as the settings would make) is followed; the report view has no panel;
// and a hidden panel asks for nothing.
TEST_F(SecurityPanelTest, FoldsAwayAndKeepsTheChoice)
{
    Open(QStringLiteral("sh600000"));
    const int chartWidth = m_page->Item(IDC_CONTRACT_CHART)->width();
    QTest::mouseClick(m_page->FoldButton(), Qt::LeftButton);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(ConfigStore::Instance().GetInt(IniKeys::kSecurityPanel), 0);
    EXPECT_EQ(m_page->Item(IDC_CONTRACT_CHART)->width(), chartWidth + 234);
    const int before = m_engine.Quotes();
    m_page->OnTick();

    CVelContractPage folded(&m_host);
    EXPECT_FALSE(folded.Panel()->isVisibleTo(&folded));

    ConfigStore::Instance().SetInt(IniKeys::kSecurityPanel, 1);
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(m_page->Item(IDC_CONTRACT_CHART)->width(), chartWidth);
    // Shown again, it asks at once.
    ASSERT_TRUE(WaitUntil([&] { return m_engine.Quotes() == before + 1; }));

    QWidget* view = m_page->Item(IDC_CONTRACT_VIEW);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() * 3 / 4, view->height() / 2));
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(m_page->FoldButton()->isVisible());
    m_page->ShowPanel();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(m_page->ChartShown());
}

// A click on an ask price asks to buy at it, on a bid price to sell at it;
// the buttons ask at the last price; an empty level offers nothing.
TEST_F(SecurityPanelTest, PricesAndButtonsAskForOrders)
{
    Open(QStringLiteral("sh600000"));
    QSignalSpy orders(m_page.get(), &CVelContractPage::OrderRequested);
    VelDepthPanel* book = Panel()->Book();
    const auto clickRow = [book](int row) {
        QTest::mouseClick(book, Qt::LeftButton, {}, VelDepthPainter::RowRect(book->rect(), row).center());
    };
    clickRow(4); // 卖一
    clickRow(5); // 买一
    clickRow(0); // 卖五, empty
    QTest::mouseClick(Panel()->BuyButton(), Qt::LeftButton);
    QTest::mouseClick(Panel()->SellButton(), Qt::LeftButton);
    const QList<QVariantList> expected = {
        {QStringLiteral("sh600000"), false, QStringLiteral("10.51")},
        {QStringLiteral("sh600000"), true, QStringLiteral("10.49")},
        {QStringLiteral("sh600000"), false, QStringLiteral("10.50")},
        {QStringLiteral("sh600000"), true, QStringLiteral("10.50")},
    };
    EXPECT_EQ(QList<QVariantList>(orders.begin(), orders.end()), expected);
}

// The last trades, newest first: time, price in the code's decimals, 手
// (an odd lot's with its hundredths), and the side (at the ask rising, at the bid falling), each price against
// 昨收; the panel asks for its own count of them.
TEST_F(SecurityPanelTest, ListsTheLastTradesWithTheirSides)
{
    m_engine.SetTicks(R"({"items":[{"time":"14:59:58","price":10.52,"vol":12,"side":"B"},)"
                      R"({"time":"14:59:57","price":9.98,"vol":3,"side":"S"},)"
                      R"({"time":"14:59:56","price":10.01,"vol":1.23,"side":"B"},)"
                      R"({"time":"14:59:55","price":10.00,"vol":250,"side":""}]})");
    Open(QStringLiteral("sh600000"));
    // The first answer may have come before the quote's 昨收; the next one
    // has it.
    m_page->OnTick();
    ASSERT_TRUE(WaitUntil([this] {
        const auto& rows = Panel()->Trades()->View().rows;
        return rows.size() == 4 && rows[0].priceTrend != KsRiseFall::Trend::Flat;
    }));
    using T = KsRiseFall::Trend;
    const struct {
        const char* time;
        const char* price;
        const char* lots;
        const char* side;
        T priceTrend;
        T sideTrend;
    } expected[] = {{"14:59:58", "10.52", "12", "B", T::Rising, T::Rising},
                    {"14:59:57", "9.98", "3", "S", T::Falling, T::Falling},
                    {"14:59:56", "10.01", "1.23", "B", T::Rising, T::Rising}, // an odd lot
                    {"14:59:55", "10.00", "250", "", T::Flat, T::Flat}};
    const std::vector<VelTicksView::Row>& rows = Panel()->Trades()->View().rows;
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rows[i].time, QString::fromLatin1(expected[i].time)) << i;
        EXPECT_EQ(rows[i].price, QString::fromLatin1(expected[i].price)) << i;
        EXPECT_EQ(rows[i].lots, QString::fromLatin1(expected[i].lots)) << i;
        EXPECT_EQ(rows[i].side, QString::fromLatin1(expected[i].side)) << i;
        EXPECT_EQ(rows[i].priceTrend, expected[i].priceTrend) << i;
        EXPECT_EQ(rows[i].sideTrend, expected[i].sideTrend) << i;
    }
    const std::vector<std::string> targets = m_engine.TickTargets();
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back(), "/api/ticks?code=sh600000&n=" + std::to_string(VelSecurityPanel::kTrades));

    // An engine that answers no list empties it; another code starts empty.
    m_engine.SetTicks(R"({"error":"证券代码不存在"})");
    m_page->OnTick();
    ASSERT_TRUE(WaitUntil([this] { return Panel()->Trades()->View().rows.empty(); }));
}

// An index has no trades to list: nothing is asked, nothing is shown.
TEST_F(SecurityPanelTest, AnIndexAsksForNoTrades)
{
    m_engine.SetQuote(kIndexQuote);
    Open(QStringLiteral("sh000001"));
    m_page->OnTick();
    const int quotes = m_engine.Quotes();
    m_page->OnTick();
    ASSERT_TRUE(WaitUntil([&] { return m_engine.Quotes() > quotes; }));
    EXPECT_TRUE(m_engine.TickTargets().empty());
    EXPECT_FALSE(Panel()->Trades()->isVisible());
}

// The list scrolls by keys and the wheel within its rows, and keeps the
// newest trade on top as rows come while it is at its top.
TEST(TicksList, ScrollsWithinItsRows)
{
    QWidget host;
    VelTicksList list(&host);
    list.resize(200, 120); // the heading and five rows
    host.show();
    const auto rows = [](int count, int newest) {
        std::vector<VelTicksView::Row> made;
        for (int i = 0; i < count; ++i)
            made.push_back({QString::number(newest - i), {}, {}, {}});
        return made;
    };
    list.SetRows(rows(12, 100));
    const struct {
        Qt::Key key;
        int first;
    } keys[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_End, 7},
                {Qt::Key_Down, 7}, {Qt::Key_Up, 6}, {Qt::Key_Home, 0}};
    for (const auto& k : keys) {
        QTest::keyClick(&list, k.key);
        EXPECT_EQ(list.View().first, k.first) << k.key;
    }
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &down);
    EXPECT_EQ(list.View().first, 2);

    QTest::keyClick(&list, Qt::Key_Home);
    list.SetRows(rows(12, 101));
    EXPECT_EQ(list.View().first, 0);
    EXPECT_EQ(list.View().rows.front().time, QStringLiteral("101"));
    list.SetRows(rows(3, 102)); // fewer than fit: nothing to scroll
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.View().first, 0);
}

} // namespace
