#include "ui/pages/VelContractPage.h"

#include "PageHostWindow.h"
#include "PaintedBeforeRequest.h"
#include "ResourceIds.h"
#include "app/ConfigStore.h"
#include "app/SessionRecord.h"
#include "net/HttpClient.h"
#include "support/ClosedPort.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "ui/pages/VelHistoryReport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace {

const std::string kExampleBar =
    R"({"date":"2024-01-02","open":10.5,"high":10.8,"low":10.4,"close":10.7,"volume":12345.6})";
// The date padded to 22 characters, then two spaces before each number.
const std::string kExampleRow = "2024-01-02" + std::string(12, ' ') + "  10.500  10.800  10.400  10.700  12346\r\n";

// A quote engine on loopback that answers K-line and intraday requests
// with set bodies and records the request targets and the status bar
// message showing while each request was being served.
class FakeEngine {
public:
    FakeEngine()
    {
        auto serve = [this](const httplib::Request& req, httplib::Response& res, const std::string* body) {
            std::lock_guard lock(m_mutex);
            m_targets.push_back(req.target);
            if (KsStatusBar* bar = KsStatusBar::Current())
                m_messagesDuring.push_back(bar->Message().toStdString());
            if (m_hook)
                m_hook();
            res.status = m_status;
            res.set_content(*body, "application/json");
        };
        m_server.Routes().Get("/api/kline", [this, serve](const auto& req, auto& res) { serve(req, res, &m_kline); });
        m_server.Routes().Get("/api/minute", [this, serve](const auto& req, auto& res) { serve(req, res, &m_minute); });
        m_server.Start();
    }

    void SetKLine(std::string body) { std::lock_guard lock(m_mutex); m_kline = std::move(body); }
    void SetMinute(std::string body) { std::lock_guard lock(m_mutex); m_minute = std::move(body); }
    void SetStatus(int status) { std::lock_guard lock(m_mutex); m_status = status; }
    // Runs on the server's thread as each request arrives.
    void OnRequest(std::function<void()> hook) { std::lock_guard lock(m_mutex); m_hook = std::move(hook); }
    int Port() const { return m_server.Port(); }
    std::vector<std::string> Targets() const { std::lock_guard lock(m_mutex); return m_targets; }
    std::vector<std::string> MessagesDuring() const { std::lock_guard lock(m_mutex); return m_messagesDuring; }

private:
    LoopbackHttpServer m_server;
    mutable std::mutex m_mutex;
    std::string m_kline = R"({"bars":[)" + kExampleBar + "]}";
    std::string m_minute = R"({"points":[{"time":"09:31","price":10.5,"avg":10.45,"volume":350.9}]})";
    int m_status = 200;
    std::function<void()> m_hook;
    std::vector<std::string> m_targets;
    std::vector<std::string> m_messagesDuring;
};

class ContractPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
        m_page = new CVelContractPage(&m_host);
        m_host.Show(m_page);
    }

    QComboBox* Period() const { return m_page->Item<QComboBox>(IDC_CONTRACT_PERIOD); }
    QLineEdit* Code() const { return m_page->Item<QLineEdit>(IDC_CONTRACT_CODE); }
    QLineEdit* Count() const { return m_page->Item<QLineEdit>(IDC_CONTRACT_COUNT); }
    QString Output() const { return m_page->Item<QPlainTextEdit>(IDC_CONTRACT_OUTPUT)->toPlainText(); }

    void ChoosePeriod(int index)
    {
        QComboBox* period = Period();
        period->setFocus();
        QTest::keyClick(period, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(period, Qt::Key_Down);
    }

    static void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    void Query() { QTest::mouseClick(m_page->Item<QPushButton>(IDC_CONTRACT_QUERY), Qt::LeftButton); }

    // The widget keeps lines apart with "\n" where the report has "\r\n".
    static QString Shown(const std::string& report)
    {
        return QString::fromStdString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    TempDir m_dir;
    FakeEngine m_engine;
    PageHostWindow m_host;
    CVelContractPage* m_page = nullptr;
};

TEST_F(ContractPageTest, StartsWithTheSevenPeriodsAndDefaultFields)
{
    QComboBox* period = Period();
    ASSERT_NE(period, nullptr);
    QStringList texts;
    for (int i = 0; i < period->count(); ++i)
        texts << period->itemText(i);
    EXPECT_EQ(texts.join(u'|'), QString::fromUtf8("日K线|周K线|月K线|60分钟K|5分钟K|1分钟K|分时"));
    EXPECT_EQ(period->currentIndex(), 0);
    EXPECT_EQ(Code()->text(), QStringLiteral("sh600000"));
    EXPECT_EQ(Count()->text(), QStringLiteral("20"));
}

TEST_F(ContractPageTest, LayoutFollowsThePageSize)
{
    const char* labels[] = {"周期", "代码", "数量"};
    for (int i = 0; i < 3; ++i) {
        auto* label = qobject_cast<QLabel*>(DialogItem::Label(m_page, i));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text(), QString::fromUtf8(labels[i]));
    }
    for (const QSize size : {QSize(660, 534), QSize(800, 500)}) {
        m_page->resize(size);
        const int w = size.width();
        const int h = size.height();
        const struct {
            QWidget* control;
            QRect rect;
        } cases[] = {
            {DialogItem::Label(m_page, 0), {8, 12, 30, 18}},
            {DialogItem::Label(m_page, 1), {126, 12, 30, 18}},
            {Code(), {152, 9, 84, 24}},
            {DialogItem::Label(m_page, 2), {242, 12, 30, 18}},
            {Count(), {268, 9, 44, 24}},
            {m_page->Item(IDC_CONTRACT_QUERY), {318, 8, 64, 26}},
            {m_page->Item(IDC_CONTRACT_NOTE), {390, 12, w - 398, 18}},
            {m_page->Item(IDC_CONTRACT_OUTPUT), {8, 42, w - 16, h - 50}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.control->geometry(), c.rect) << w << "x" << h;
        // The list drops down as a pop-up of its own; the closed box keeps
        // its place and width.
        EXPECT_EQ(Period()->pos(), QPoint(34, 9));
        EXPECT_EQ(Period()->width(), 86);
    }
}

TEST_F(ContractPageTest, RequestPathForEveryPeriodAndCountEdge)
{
    struct Case {
        int period;
        const char* code;
        const char* count;
        std::string target;
    } cases[] = {
        {0, "sh600000", "20", "/api/kline?code=sh600000&period=4&count=20"},
        {1, "sh600000", "20", "/api/kline?code=sh600000&period=5&count=20"},
        {2, "sh600000", "20", "/api/kline?code=sh600000&period=6&count=20"},
        {3, "sh600000", "20", "/api/kline?code=sh600000&period=3&count=20"},
        {4, "sh600000", "20", "/api/kline?code=sh600000&period=0&count=20"},
        {5, "sh600000", "20", "/api/kline?code=sh600000&period=7&count=20"},
        {6, "sh600000", "20", "/api/minute?code=sh600000"},
        {6, "sz300905", "", "/api/minute?code=sz300905"},
        {0, "sh600000", "", "/api/kline?code=sh600000&period=4&count=100"},
        {0, "sh600000", "0", "/api/kline?code=sh600000&period=4&count=100"},
        {0, "sh600000", "1001", "/api/kline?code=sh600000&period=4&count=100"},
        {0, "sh600000", "1000", "/api/kline?code=sh600000&period=4&count=1000"},
        {0, "sh600000", "1", "/api/kline?code=sh600000&period=4&count=1"},
        {0, "  600000 \t", "20", "/api/kline?code=600000&period=4&count=20"},
        {0, "sh 6&0", "5", "/api/kline?code=sh%206%260&period=4&count=5"},
    };
    for (const Case& c : cases) {
        ChoosePeriod(c.period);
        Type(Code(), QString::fromUtf8(c.code));
        Type(Count(), QString::fromUtf8(c.count));
        Query();
        std::vector<std::string> targets = m_engine.Targets();
        ASSERT_FALSE(targets.empty());
        EXPECT_EQ(targets.back(), c.target) << "period " << c.period << " code '" << c.code << "' count '" << c.count << "'";
    }
    EXPECT_EQ(m_engine.Targets().size(), std::size(cases));
}

TEST_F(ContractPageTest, CountRuleOfTheField)
{
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"", 100}, {"0", 100}, {"-5", 100}, {"1001", 100}, {"99999999999", 100}, {"abc", 100},
        {"1", 1}, {"1000", 1000}, {" 42", 42}, {"+7", 7}, {"12abc", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VelHistoryReport::BarCount(c.text), c.count) << "'" << c.text << "'";
}

TEST_F(ContractPageTest, ReportsKeepTheirExactBytes)
{
    EXPECT_EQ(VelHistoryReport::KLineReport({{"2024-01-02", 10.5, 10.8, 10.4, 10.7, 12345.6}}),
              "时间                    开盘     最高     最低     收盘     成交量(手)\r\n" + kExampleRow);
    EXPECT_EQ(VelHistoryReport::KLineReport({{"2024-01-02 09:35:00.000000", 1, 2, 3, 4, 0.4}, {}}),
              VelHistoryReport::kKLineHeader + "2024-01-02 09:35:00.000000  1.000  2.000  3.000  4.000  0\r\n"
                  + std::string(22, ' ') + "  0.000  0.000  0.000  0.000  0\r\n");
    EXPECT_EQ(VelHistoryReport::MinuteReport({{"09:31", 10.5, 10.45, 350}, {"13:00:00", 9.9999, 0, -2}}),
              "时间            价格      均价      成交量(手)\r\n"
              "09:31" + std::string(9, ' ') + "  10.500     10.450     350\r\n"
                  + "13:00:00" + std::string(6, ' ') + "  10.000     0.000     -2\r\n");
}

TEST_F(ContractPageTest, ShowsTheReportOfTheEngineReply)
{
    Query();
    EXPECT_EQ(Output(), Shown(VelHistoryReport::kKLineHeader + kExampleRow));

    m_engine.SetMinute(R"({"points":[{"time":"09:31","price":10.5,"avg":"10.45","volume":350.9},{"time":"09:32"}]})");
    ChoosePeriod(6);
    Query();
    EXPECT_EQ(Output(), Shown(VelHistoryReport::kMinuteHeader + "09:31" + std::string(9, ' ') + "  10.500     10.450     350\r\n"
                              + "09:32" + std::string(9, ' ') + "  0.000     0.000     0\r\n"));
}

TEST_F(ContractPageTest, HoldsAThousandBarReportWhole)
{
    std::string bars = R"({"bars":[)";
    for (int i = 0; i < 1000; ++i)
        bars += (i ? "," : "") + kExampleBar;
    m_engine.SetKLine(bars + "]}");
    Type(Count(), QStringLiteral("1000"));
    Query();

    std::string expected = VelHistoryReport::kKLineHeader;
    for (int i = 0; i < 1000; ++i)
        expected += kExampleRow;
    EXPECT_EQ(Output(), Shown(expected));
    EXPECT_EQ(Output().count(u'\n'), 1001);
}

TEST_F(ContractPageTest, FailureAndEmptyTexts)
{
    struct Case {
        int period;
        std::string body;
        int status;
        std::string shown;
    } cases[] = {
        {0, R"({"bars":[],"error":"unknown code"})", 200, "未取到 K 线数据：unknown code"},
        {0, R"({"error":"no data"})", 200, "未取到 K 线数据：no data"},
        {0, "not json", 200, "未取到 K 线数据："},
        {6, R"({"points":[],"error":"休市"})", 200, "未取到分时数据：休市"},
        {6, R"({"bars":[{"date":"x"}]})", 200, "未取到分时数据："},
        {0, R"({"bars":[{"date":"x"}]})", 500, "查询失败：http 500（行情引擎未运行？）"},
    };
    for (const Case& c : cases) {
        m_engine.SetKLine(c.body);
        m_engine.SetMinute(c.body);
        m_engine.SetStatus(c.status);
        ChoosePeriod(c.period);
        Query();
        EXPECT_EQ(Output(), QString::fromStdString(c.shown)) << c.body;
    }
}

TEST_F(ContractPageTest, StoppedEngineReplacesTheLastReport)
{
    Query();
    ASSERT_TRUE(Output().startsWith(QString::fromUtf8("时间")));

    ClosedPort closed;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", closed.Port());
    std::string body;
    std::string error;
    ASSERT_FALSE(HttpGet(SessionRecord::Instance().EngineBaseUrl() + "/api/kline", 2000, body, error));
    Query();
    EXPECT_EQ(Output(), QString::fromStdString("查询失败：" + error + "（行情引擎未运行？）"));
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("查询完成"));
}

TEST_F(ContractPageTest, BlankCodeAsksForOneAndSendsNothing)
{
    Type(Code(), QStringLiteral(" \t "));
    Query();
    EXPECT_EQ(Output(), QString::fromUtf8("请输入股票代码，如 sh600000 / 600000 / sz300905"));
    EXPECT_TRUE(m_engine.Targets().empty());
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("查询完成"));
}

TEST_F(ContractPageTest, StatusBarTellsBeforeAndAfterTheQuery)
{
    Query();
    EXPECT_EQ(m_engine.MessagesDuring(), std::vector<std::string>{"正在查询 K 线 / 分时..."});
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("查询完成"));
}

TEST_F(ContractPageTest, InProgressTextIsOnScreenBeforeTheRequest)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    KsStatusBar* bar = KsStatusBar::Current();
    ASSERT_NE(bar, nullptr);
    // The message begins at the bar's left; a paint of the clock alone does
    // not show it.
    const auto showsMessage = [bar](const QPaintEvent& event) {
        return bar->Message() == QString::fromUtf8("正在查询 K 线 / 分时...")
               && event.rect().contains(QPoint(12, bar->height() / 2));
    };
    EXPECT_TRUE(PaintedBeforeRequest(bar, showsMessage, m_engine, [this] { Query(); }));
    EXPECT_EQ(m_engine.Targets().size(), 1u);
}

} // namespace
