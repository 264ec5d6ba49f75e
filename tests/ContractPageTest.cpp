#include "ui/pages/VelContractPage.h"

#include "EndToEndWait.h"
#include "net/HttpClient.h"
#include "PageHostWindow.h"
#include "PaintedBeforeRequest.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsSegmentSwitch.h"
#include "ui/pages/VelHistoryChart.h"
#include "ui/pages/VelHistoryReport.h"
#include "ui/pages/VelSecurityPanel.h"
#include "ui/requests/QtNetBridge.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/ResourceIds.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

namespace {

const std::string kExampleBar =
    R"({"date":"2024-01-02","open":10.5,"high":10.8,"low":10.4,"close":10.7,"volume":12345.6})";
// A K-line reply of count bars, all closing at close.
std::string Bars(int count, double close)
{
    std::string body = R"({"bars":[)";
    for (int i = 0; i < count; ++i) {
        body += (i ? "," : "") + std::string(R"({"date":"d)") + std::to_string(i) + R"(","open":)"
            + std::to_string(close - 0.1) + R"(,"high":)" + std::to_string(close + 0.2) + R"(,"low":)"
            + std::to_string(close - 0.2) + R"(,"close":)" + std::to_string(close) + R"(,"volume":100})";
    }
    return body + "]}";
}

// The date padded to 22 characters, then two spaces before each number.
const std::string kExampleRow = "2024-01-02" + std::string(12, ' ') + "  10.500  10.800  10.400  10.700  12346\r\n";

// A quote engine on loopback that answers K-line, intraday and quote
// requests with set bodies and records the request targets and the status
// bar message showing while each request was being served.
class FakeEngine {
public:
    FakeEngine()
    {
        auto serve = [this](const httplib::Request& req, httplib::Response& res, const std::string* body) {
            {
                std::lock_guard lock(m_mutex);
                m_targets.push_back(req.target);
                if (KsStatusBar* bar = KsStatusBar::Current())
                    m_messagesDuring.push_back(bar->Message().toStdString());
                if (m_hook)
                    m_hook();
            }
            PassGate(req.target);
            std::lock_guard lock(m_mutex);
            res.status = m_status;
            res.set_content(*body, "application/json");
        };
        m_server.Routes().Get("/api/kline", [this, serve](const auto& req, auto& res) {
            const auto byCount = m_klineByCount.find(req.get_param_value("count"));
            serve(req, res, byCount != m_klineByCount.end() ? &byCount->second : &m_kline);
        });
        m_server.Routes().Get("/api/minute", [this, serve](const auto& req, auto& res) { serve(req, res, &m_minute); });
        m_server.Routes().Get("/api/quote", [this, serve](const auto& req, auto& res) { serve(req, res, &m_quote); });
        m_server.Start();
    }
    ~FakeEngine() { Open(); }

    // Holds the replies to requests for exactly target until Open(), so
    // that a request is surely in flight while the test acts. The bodies
    // and status are read once a reply is let go.
    void Hold(std::string target)
    {
        std::lock_guard lock(m_gateMutex);
        m_heldTarget = std::move(target);
    }
    void Open()
    {
        std::lock_guard lock(m_gateMutex);
        m_heldTarget.clear();
        m_gateChanged.notify_all();
    }
    // Requests that have waited at the gate, and those of them let go.
    int Held() const { std::lock_guard lock(m_gateMutex); return m_held; }
    int LetGo() const { std::lock_guard lock(m_gateMutex); return m_letGo; }

    void SetKLine(std::string body) { std::lock_guard lock(m_mutex); m_kline = std::move(body); }
    // The answer to K-line requests for exactly count bars.
    void SetKLine(std::string body, int count)
    {
        std::lock_guard lock(m_mutex);
        m_klineByCount[std::to_string(count)] = std::move(body);
    }
    void SetMinute(std::string body) { std::lock_guard lock(m_mutex); m_minute = std::move(body); }
    void SetQuote(std::string body) { std::lock_guard lock(m_mutex); m_quote = std::move(body); }
    void SetStatus(int status) { std::lock_guard lock(m_mutex); m_status = status; }
    // Runs on the server's thread as each request arrives.
    void OnRequest(std::function<void()> hook) { std::lock_guard lock(m_mutex); m_hook = std::move(hook); }
    int Port() const { return m_server.Port(); }
    std::vector<std::string> Targets() const { std::lock_guard lock(m_mutex); return m_targets; }
    std::vector<std::string> MessagesDuring() const { std::lock_guard lock(m_mutex); return m_messagesDuring; }

private:
    void PassGate(const std::string& target)
    {
        std::unique_lock lock(m_gateMutex);
        if (target != m_heldTarget)
            return;
        ++m_held;
        m_gateChanged.wait_for(lock, std::chrono::seconds(20), [&] { return m_heldTarget != target; });
        ++m_letGo;
    }

    LoopbackHttpServer m_server;
    mutable std::mutex m_mutex;
    std::string m_kline = R"({"bars":[)" + kExampleBar + "]}";
    std::string m_minute = R"({"points":[{"time":"09:31","price":10.5,"avg":10.45,"volume":350.9}]})";
    std::map<std::string, std::string> m_klineByCount;
    std::string m_quote = R"({"items":[{"code":"sh600000","pre_close":10.2}]})";
    int m_status = 200;
    std::function<void()> m_hook;
    std::vector<std::string> m_targets;
    std::vector<std::string> m_messagesDuring;
    mutable std::mutex m_gateMutex;
    std::condition_variable m_gateChanged;
    std::string m_heldTarget;
    int m_held = 0;
    int m_letGo = 0;
};

class ContractPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        // These tests count the requests of the queries and the chart; the
        // panel beside the chart, with requests of its own, has its own test.
        ConfigStore::Instance().SetInt(IniKeys::kSecurityPanel, 0);
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
        m_page = new CVelContractPage(&m_host);
        m_host.Show(m_page);
    }

    QComboBox* Period() const { return m_page->Item<QComboBox>(IDC_CONTRACT_PERIOD); }
    QLineEdit* Code() const { return m_page->Item<QLineEdit>(IDC_CONTRACT_CODE); }
    QLineEdit* Count() const { return m_page->Item<QLineEdit>(IDC_CONTRACT_COUNT); }
    QString Output() const { return m_page->Item<QPlainTextEdit>(IDC_CONTRACT_OUTPUT)->toPlainText(); }
    KsChart* Chart() const { return m_page->Item<KsChart>(IDC_CONTRACT_CHART); }
    KsSegmentSwitch* ViewSwitch() const { return m_page->Item<KsSegmentSwitch>(IDC_CONTRACT_VIEW); }

    void ClickSegment(int index)
    {
        KsSegmentSwitch* view = ViewSwitch();
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() * (2 * index + 1) / 4, view->height() / 2));
    }

    // Ticks, then waits until the chart's refresh they sent (if any) has
    // been answered and handled.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            m_page->OnTick();
        Settle();
    }

    // Waits until no refresh of the chart is on its way and its reply has
    // been handled: the chart's slot takes a request only then, and this
    // one's reply comes after the refresh's. It asks a path the engine
    // does not serve, so it is not among the targets.
    void Settle()
    {
        bool answered = false;
        QObject probe;
        ASSERT_TRUE(WaitUntil([&] {
            return VelRequests::Engine(&probe, EngineApi::StatusRequest(SessionRecord::Instance()),
                                       [&](const EngineApi::EngineReply&) { answered = true; }, "chart");
        }));
        ASSERT_TRUE(WaitUntil([&] { return answered; }));
    }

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

    void ClickQuery() { QTest::mouseClick(m_page->Item<QPushButton>(IDC_CONTRACT_QUERY), Qt::LeftButton); }
    // Waits until the page takes input again: every reply of its queries
    // has been handled.
    void WaitForQuery() { ASSERT_TRUE(WaitUntil([this] { return !VelInputBlock::IsBlocked(m_page); })); }
    void Query()
    {
        ClickQuery();
        WaitForQuery();
    }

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
    const struct {
        bool panel;
        QSize size;
    } layouts[] = {{false, {660, 534}}, {false, {800, 500}}, {true, {660, 534}}, {true, {800, 500}}};
    for (const auto& [panel, size] : layouts) {
        ConfigStore::Instance().SetInt(IniKeys::kSecurityPanel, panel ? 1 : 0);
        m_page->resize(size);
        const int w = size.width();
        const int h = size.height();
        // Beside the chart the panel keeps its width, the fold button stands
        // between them; folded, the button keeps to the right edge.
        const int chartWidth = panel ? w - 264 : w - 30;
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
            {ViewSwitch(), {390, 8, 96, 26}},
            {m_page->Item(IDC_CONTRACT_NOTE), {494, 12, w - 502, 18}},
            {m_page->Item(IDC_CONTRACT_OUTPUT), {8, 42, w - 16, h - 50}},
            {Chart(), {8, 42, chartWidth, h - 50}},
            {m_page->FoldButton(), {panel ? w - 252 : w - 18, 42, 10, 44}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.control->geometry(), c.rect) << w << "x" << h << " panel " << panel;
        EXPECT_EQ(m_page->Panel()->isVisible(), panel);
        if (panel) {
            EXPECT_EQ(m_page->Panel()->geometry(), QRect(w - 240, 42, 232, h - 50));
        }
        // The list drops down as a pop-up of its own; the closed box keeps
        // its place and width.
        EXPECT_EQ(Period()->pos(), QPoint(34, 9));
        EXPECT_EQ(Period()->width(), 86);
    }
}

// Each query sends the request of its period with the count as typed; the
// chart adds a K-line of 139 bars when fewer were asked for, and the quote
// of the code before an intraday request.
TEST_F(ContractPageTest, RequestPathForEveryPeriodAndCountEdge)
{
    struct Case {
        int period;
        const char* code;
        const char* count;
        std::vector<std::string> targets;
    } cases[] = {
        {0, "sh600000", "20", {"/api/kline?code=sh600000&period=4&count=20", "/api/kline?code=sh600000&period=4&count=139"}},
        {1, "sh600000", "20", {"/api/kline?code=sh600000&period=5&count=20", "/api/kline?code=sh600000&period=5&count=139"}},
        {2, "sh600000", "20", {"/api/kline?code=sh600000&period=6&count=20", "/api/kline?code=sh600000&period=6&count=139"}},
        {3, "sh600000", "20", {"/api/kline?code=sh600000&period=3&count=20", "/api/kline?code=sh600000&period=3&count=139"}},
        {4, "sh600000", "20", {"/api/kline?code=sh600000&period=0&count=20", "/api/kline?code=sh600000&period=0&count=139"}},
        {5, "sh600000", "20", {"/api/kline?code=sh600000&period=7&count=20", "/api/kline?code=sh600000&period=7&count=139"}},
        {6, "sh600000", "20", {"/api/quote?codes=sh600000", "/api/minute?code=sh600000"}},
        {6, "sz300905", "", {"/api/quote?codes=sz300905", "/api/minute?code=sz300905"}},
        {0, "sh600000", "", {"/api/kline?code=sh600000&period=4&count=100", "/api/kline?code=sh600000&period=4&count=139"}},
        {0, "sh600000", "0", {"/api/kline?code=sh600000&period=4&count=100", "/api/kline?code=sh600000&period=4&count=139"}},
        {0, "sh600000", "1001", {"/api/kline?code=sh600000&period=4&count=100", "/api/kline?code=sh600000&period=4&count=139"}},
        {0, "sh600000", "1000", {"/api/kline?code=sh600000&period=4&count=1000"}},
        {0, "sh600000", "138", {"/api/kline?code=sh600000&period=4&count=138", "/api/kline?code=sh600000&period=4&count=139"}},
        {0, "sh600000", "139", {"/api/kline?code=sh600000&period=4&count=139"}},
        {0, "sh600000", "1", {"/api/kline?code=sh600000&period=4&count=1", "/api/kline?code=sh600000&period=4&count=139"}},
        {0, "  600000 \t", "20", {"/api/kline?code=600000&period=4&count=20", "/api/kline?code=600000&period=4&count=139"}},
        {0, "sh 6&0", "5", {"/api/kline?code=sh%206%260&period=4&count=5", "/api/kline?code=sh%206%260&period=4&count=139"}},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        ChoosePeriod(c.period);
        Type(Code(), QString::fromUtf8(c.code));
        Type(Count(), QString::fromUtf8(c.count));
        Query();
        const std::vector<std::string> targets = m_engine.Targets();
        ASSERT_EQ(targets.size(), sent + c.targets.size()) << "period " << c.period << " count '" << c.count << "'";
        EXPECT_EQ(std::vector<std::string>(targets.begin() + sent, targets.end()), c.targets)
            << "period " << c.period << " code '" << c.code << "' count '" << c.count << "'";
        sent = targets.size();
    }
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

// A fund's chart keeps three decimals in its axes and readout though all
// its prices end in 0; a share's keeps two.
TEST_F(ContractPageTest, ChartPricesHaveTheDecimalsOfTheCode)
{
    m_engine.SetKLine(Bars(30, 3.95));
    m_engine.SetMinute(R"({"points":[{"time":"09:31","price":3.95,"avg":3.94,"volume":100}]})");
    m_engine.SetQuote(R"({"items":[]})");
    struct Case {
        const char* code;
        int period;
        int decimals;
    } cases[] = {
        {"sh510300", 0, 3}, {"sz159915", 6, 3}, {"161725", 0, 3},
        {"sh600000", 0, 2}, {"sz300905", 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.period));
        Type(Code(), QString::fromLatin1(c.code));
        ChoosePeriod(c.period);
        Query();
        ASSERT_FALSE(Chart()->Series().IsEmpty());
        EXPECT_EQ(Chart()->Series().Decimals(), c.decimals);
    }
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
        EXPECT_EQ(Chart()->Message(), QString::fromStdString(c.shown)) << c.body;
        EXPECT_TRUE(Chart()->Series().IsEmpty());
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
    EXPECT_EQ(Chart()->Message(), Output());
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("查询完成"));
}

TEST_F(ContractPageTest, BlankCodeAsksForOneAndSendsNothing)
{
    Type(Code(), QStringLiteral(" \t "));
    Query();
    EXPECT_EQ(Output(), QString::fromUtf8("请输入股票代码，如 sh600000 / 600000 / sz300905"));
    EXPECT_EQ(Chart()->Message(), Output());
    EXPECT_TRUE(m_engine.Targets().empty());
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("查询完成"));
}

TEST_F(ContractPageTest, StatusBarTellsBeforeAndAfterTheQuery)
{
    // The query's own request and the chart's longer one.
    Query();
    EXPECT_EQ(m_engine.MessagesDuring(), std::vector<std::string>(2, "正在查询 K 线 / 分时..."));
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
    // The query's own request, then the chart's longer one.
    EXPECT_EQ(m_engine.Targets().size(), 2u);
}

TEST_F(ContractPageTest, ChartOrListSwitchKeepsItsChoiceInTheIni)
{
    // The chart by default; the switch shows the report of the same query
    // and back, without asking the engine again.
    EXPECT_EQ(ViewSwitch()->Texts(), (QStringList{QString::fromUtf8("图表"), QString::fromUtf8("列表")}));
    EXPECT_TRUE(m_page->ChartShown());
    EXPECT_TRUE(Chart()->isVisible());
    EXPECT_FALSE(m_page->Item(IDC_CONTRACT_OUTPUT)->isVisible());
    Query();
    const size_t sent = m_engine.Targets().size();
    const QString report = Output();

    ClickSegment(1);
    EXPECT_FALSE(m_page->ChartShown());
    EXPECT_FALSE(Chart()->isVisible());
    EXPECT_TRUE(m_page->Item(IDC_CONTRACT_OUTPUT)->isVisible());
    EXPECT_EQ(Output(), report);
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgentApp", "ContractView"), "text");

    ClickSegment(0);
    EXPECT_TRUE(Chart()->isVisible());
    EXPECT_FALSE(m_page->Item(IDC_CONTRACT_OUTPUT)->isVisible());
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgentApp", "ContractView"), "chart");
    EXPECT_EQ(m_engine.Targets().size(), sent);

    // A new page opens on what the file says: exactly "text" is the list.
    struct Case {
        const char* ini;
        bool chart;
    } cases[] = {
        {"", true},
        {"ContractView=chart\n", true},
        {"ContractView=text\n", false},
        {"ContractView=Text\n", true},
        {"ContractView=\n", true},
    };
    for (const Case& c : cases) {
        WriteFileBytes(ConfigStore::Instance().Path(), std::string("[VelmoraStockAgentApp]\n") + c.ini);
        CVelContractPage page(&m_host);
        m_host.Show(&page);
        EXPECT_EQ(page.ChartShown(), c.chart) << c.ini;
        EXPECT_EQ(page.Item(IDC_CONTRACT_CHART)->isVisible(), c.chart) << c.ini;
        EXPECT_EQ(page.Item(IDC_CONTRACT_OUTPUT)->isVisible(), !c.chart) << c.ini;
    }
}

TEST_F(ContractPageTest, ChartDrawsTheLongerReplyOfItsOwn)
{
    m_engine.SetKLine(Bars(20, 10.0), 20);
    m_engine.SetKLine(Bars(139, 20.0), 139);
    Query();
    EXPECT_EQ(Output().count(u'\n'), 21);  // the header and 20 rows
    ASSERT_EQ(Chart()->Series().Size(), 139);
    EXPECT_EQ(Chart()->Series().Bar(0).close, 20.0);
    // A fresh query shows the last 120 bars, each with its 20-bar average.
    EXPECT_EQ(Chart()->View().First(), 19);
    EXPECT_EQ(Chart()->View().Count(), 120);
    EXPECT_FALSE(std::isnan(Chart()->Series().Average(2, Chart()->View().First())));

    // The chart's own reply brings nothing: it draws the query's bars.
    m_engine.SetKLine(R"({"bars":[],"error":"x"})", 139);
    Query();
    ASSERT_EQ(Chart()->Series().Size(), 20);
    EXPECT_EQ(Chart()->Series().Bar(0).close, 10.0);
    EXPECT_TRUE(Chart()->Message().isEmpty());

    // Enough bars asked for: no request of its own.
    m_engine.SetKLine(Bars(200, 30.0), 200);
    Type(Count(), QStringLiteral("200"));
    const size_t sent = m_engine.Targets().size();
    Query();
    EXPECT_EQ(m_engine.Targets().size(), sent + 1);
    EXPECT_EQ(Chart()->Series().Size(), 200);
}

// The quote's code is matched as the engine may spell it: bare digits and
// either case are the same code, an index under the same digits is not.
TEST_F(ContractPageTest, IntradayChartTakesThePreviousCloseFromTheQuote)
{
    struct Case {
        const char* code;
        std::string quote;
        double preClose;
    } cases[] = {
        {"sh600000", R"({"items":[{"code":"SH600000","pre_close":10.2}]})", 10.2},
        {"600000", R"({"items":[{"code":"sh600000","pre_close":10.3}]})", 10.3},
        {"000001", R"({"items":[{"code":"sz000001","pre_close":11}]})", 11},
        {"sh000001", R"({"items":[{"code":"sz000001","pre_close":11}]})", 10.5},
        {"sz000001", R"({"items":[{"code":"sh000001","pre_close":3200}]})", 10.5},
        {"sh600000", R"({"items":[{"code":"sz300905","pre_close":33}]})", 10.5},
        {"sh600000", R"({"items":[{"code":"sh600000","pre_close":0}]})", 10.5},
        {"sh600000", R"({"items":[]})", 10.5},
        {"sh600000", "garbage", 10.5},
    };
    ChoosePeriod(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.quote);
        Type(Code(), QString::fromLatin1(c.code));
        m_engine.SetQuote(c.quote);
        Query();
        ASSERT_EQ(Chart()->Series().GetKind(), KsChartSeries::Kind::Intraday);
        EXPECT_EQ(Chart()->Series().PreClose(), c.preClose);
    }
}

// Every fifth tick a chart of 分时 or 1分钟K asks again, while it is shown
// and auto refresh is on; the view and the crosshair stay.
TEST_F(ContractPageTest, LiveChartAsksAgainEveryFiveTicks)
{
    struct Case {
        int period;
        bool list;
        bool autoRefresh;
        std::vector<std::string> targets;  // after ten ticks
    } cases[] = {
        {6, false, true, {"/api/minute?code=sh600000", "/api/minute?code=sh600000"}},
        {5, false, true, {"/api/kline?code=sh600000&period=7&count=139", "/api/kline?code=sh600000&period=7&count=139"}},
        {0, false, true, {}},
        {4, false, true, {}},
        {6, true, true, {}},
        {6, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << (c.list ? " list" : "") << " auto " << c.autoRefresh);
        ConfigStore::Instance().SetBool("VelmoraStockAgent", "AutoRefresh", c.autoRefresh);
        m_page->OnPageActivated();
        ClickSegment(c.list ? 1 : 0);
        ChoosePeriod(c.period);
        Query();
        const size_t sent = m_engine.Targets().size();
        Ticks(4);
        EXPECT_EQ(m_engine.Targets().size(), sent);
        Ticks(1);
        Ticks(5);
        const std::vector<std::string> targets = m_engine.Targets();
        EXPECT_EQ(std::vector<std::string>(targets.begin() + sent, targets.end()), c.targets);
    }
    ClickSegment(0);
    ConfigStore::Instance().SetBool("VelmoraStockAgent", "AutoRefresh", true);
    m_page->OnPageActivated();

    // 1分钟K: a newer reply redraws in place.
    m_engine.SetKLine(Bars(139, 10.0), 139);
    ChoosePeriod(5);
    Query();
    Chart()->setFocus();
    QTest::keyClick(Chart(), Qt::Key_Up);
    QTest::keyClick(Chart(), Qt::Key_Left);
    const KsChartView view = Chart()->View();
    const int crosshair = Chart()->Crosshair().index;
    ASSERT_LT(view.Count(), 120);
    m_engine.SetKLine(Bars(139, 11.0), 139);
    Ticks(5);
    EXPECT_EQ(Chart()->Series().Bar(0).close, 11.0);
    EXPECT_EQ(Chart()->View().First(), view.First());
    EXPECT_EQ(Chart()->View().Count(), view.Count());
    EXPECT_EQ(Chart()->Crosshair().index, crosshair);

    // 分时: new points join the line; a failed request keeps the chart.
    m_engine.SetMinute(R"({"points":[{"time":"09:30","price":10.5,"volume":10}]})");
    ChoosePeriod(6);
    Query();
    m_engine.SetMinute(R"({"points":[{"time":"09:30","price":10.5,"volume":10},{"time":"09:31","price":10.6,"volume":5}]})");
    Ticks(5);
    EXPECT_EQ(Chart()->Series().Size(), 2);
    EXPECT_EQ(Chart()->Series().PreClose(), 10.2);
    m_engine.SetStatus(500);
    Ticks(5);
    EXPECT_EQ(Chart()->Series().Size(), 2);
    EXPECT_TRUE(Chart()->Message().isEmpty());
}

// While the query's reply is on its way the page ignores its input under a
// busy cursor, so more clicks on 查询 send no second query; the window
// itself still paints.
TEST_F(ContractPageTest, PageIgnoresInputWhileTheQueryRuns)
{
    const std::string query = "/api/kline?code=sh600000&period=4&count=20";
    m_engine.Hold(query);
    ClickQuery();
    ASSERT_TRUE(WaitUntil([this] { return m_engine.Held() == 1; }));
    EXPECT_TRUE(VelInputBlock::IsBlocked(m_page));
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("正在查询 K 线 / 分时..."));
    QWidget* top = m_page->childAt(Chart()->geometry().center());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->cursor().shape(), Qt::BusyCursor);

    auto* button = m_page->Item<QPushButton>(IDC_CONTRACT_QUERY);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseDClick(button, Qt::LeftButton);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    Type(Code(), QStringLiteral("sz300905"));
    EXPECT_EQ(Code()->text(), QStringLiteral("sh600000"));

    KsStatusBar* bar = KsStatusBar::Current();
    ASSERT_NE(bar, nullptr);
    PaintedTextWatcher painted(bar, [](const QPaintEvent&) { return true; });
    bar->update();
    EXPECT_TRUE(WaitUntil([&] { return painted.Seen(); }));

    m_engine.Open();
    WaitForQuery();
    EXPECT_EQ(m_engine.Targets(), (std::vector<std::string>{query, "/api/kline?code=sh600000&period=4&count=139"}));
    EXPECT_EQ(Output(), Shown(VelHistoryReport::kKLineHeader + kExampleRow));
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("查询完成"));
    EXPECT_EQ(Chart()->Series().Size(), 1);
}

// The intraday query asks for the quote first and for the points only once
// the quote has come back; the page stays blocked in between.
TEST_F(ContractPageTest, IntradayQueryAsksForThePointsAfterTheQuote)
{
    ChoosePeriod(6);
    m_engine.Hold("/api/quote?codes=sh600000");
    ClickQuery();
    ASSERT_TRUE(WaitUntil([this] { return m_engine.Held() == 1; }));
    EXPECT_EQ(m_engine.Targets(), std::vector<std::string>{"/api/quote?codes=sh600000"});
    EXPECT_TRUE(VelInputBlock::IsBlocked(m_page));
    m_engine.Open();
    WaitForQuery();
    EXPECT_EQ(m_engine.Targets(), (std::vector<std::string>{"/api/quote?codes=sh600000", "/api/minute?code=sh600000"}));
    EXPECT_EQ(Chart()->Series().PreClose(), 10.2);
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("查询完成"));
}

// A query started while another still waits (the watchlist opens a code's
// daily history) wins: the earlier query's late reply writes nothing and
// sends nothing more.
TEST_F(ContractPageTest, LateReplyOfAnEarlierQueryIsNotApplied)
{
    m_engine.SetKLine(Bars(20, 10.0), 20);
    m_engine.SetKLine(Bars(30, 30.0), 30);
    m_engine.SetKLine(Bars(139, 20.0), 139);
    const std::string first = "/api/kline?code=sh600000&period=4&count=20";
    m_engine.Hold(first);
    ClickQuery();
    ASSERT_TRUE(WaitUntil([this] { return m_engine.Held() == 1; }));

    Count()->setText(QStringLiteral("30"));
    m_page->OpenDailyHistory(QStringLiteral("sz300905"));
    ASSERT_TRUE(WaitUntil([this] { return m_engine.Targets().size() == 3; }));
    ASSERT_TRUE(WaitUntil([this] { return m_host.Message() == QString::fromUtf8("查询完成"); }));
    m_engine.Open();
    WaitForQuery();

    EXPECT_EQ(m_engine.Targets(), (std::vector<std::string>{first, "/api/kline?code=sz300905&period=4&count=30",
                                                            "/api/kline?code=sz300905&period=4&count=139"}));
    EXPECT_EQ(Output().count(u'\n'), 31);
    ASSERT_EQ(Chart()->Series().Size(), 139);
    EXPECT_EQ(Chart()->Series().Bar(0).close, 20.0);
}

// A refresh of the live chart never blocks input; while one is on its way
// the ticks skip their turn, and its reply is not drawn once the chart
// shows another period or code.
TEST_F(ContractPageTest, LateLiveRefreshIsNotDrawnOverAnotherChart)
{
    struct Case {
        const char* name;
        int period;
        const char* code;
        KsChartSeries::Kind kind;
    } cases[] = {
        {"daily chart of the same code", 0, "sh600000", KsChartSeries::Kind::KLine},
        {"intraday chart of another code", 6, "sz300905", KsChartSeries::Kind::Intraday},
    };
    const std::string live = "/api/minute?code=sh600000";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = m_engine.Targets().size();
        m_engine.SetMinute(R"({"points":[{"time":"09:30","price":10.5,"volume":10}]})");
        Type(Code(), QStringLiteral("sh600000"));
        ChoosePeriod(6);
        Query();
        ASSERT_EQ(Chart()->Series().Size(), 1);

        m_engine.Hold(live);
        const int held = m_engine.Held();
        for (int i = 0; i < 3 * VelHistoryChart::kLiveTicks; ++i)
            m_page->OnTick();
        ASSERT_TRUE(WaitUntil([&] { return m_engine.Held() == held + 1; }));
        EXPECT_FALSE(VelInputBlock::IsBlocked(m_page));

        // One point in the new chart if it is intraday, two in the late reply.
        Type(Code(), QString::fromUtf8(c.code));
        ChoosePeriod(c.period);
        m_engine.SetMinute(R"({"points":[{"time":"09:30","price":9.5,"volume":10}]})");
        Query();
        const KsChartSeries shown = Chart()->Series();
        ASSERT_EQ(shown.GetKind(), c.kind);
        m_engine.SetMinute(R"({"points":[{"time":"09:30","price":10.5,"volume":10},{"time":"09:31","price":10.6,"volume":5}]})");
        m_engine.Open();
        Settle();
        EXPECT_EQ(Chart()->Series().GetKind(), c.kind);
        EXPECT_EQ(Chart()->Series().Size(), shown.Size());
        EXPECT_EQ(Chart()->Series().Bar(0).close, shown.Bar(0).close);
        // The first query's and the one refresh.
        const std::vector<std::string> targets = m_engine.Targets();
        EXPECT_EQ(std::count(targets.begin() + before, targets.end(), live), 2);
    }
}

// The page goes while its K-line request waits at the engine, and then the
// application's bridge with it or after the reply: nothing of the reply is
// applied and nothing is sent for it.
TEST_F(ContractPageTest, PageDestroyedWhileItsQueryWaitsGetsNothing)
{
    const std::string query = "/api/kline?code=sh600000&period=4&count=20";
    for (const bool bridgeToo : {false, true}) {
        SCOPED_TRACE(bridgeToo ? "bridge destroyed before the reply" : "reply reaches the bridge");
        const size_t before = m_engine.Targets().size();
        const int held = m_engine.Held();
        m_engine.Hold(query);
        ClickQuery();
        ASSERT_TRUE(WaitUntil([&] { return m_engine.Held() == held + 1; }));
        delete m_page;
        if (bridgeToo)
            delete &QtNetBridge::Shared();
        m_engine.Open();
        ASSERT_TRUE(WaitUntil([&] { return m_engine.LetGo() == held + 1; }));
        // The reply had been written before the probe was sent.
        Settle();
        EXPECT_EQ(m_host.Message(), QString::fromUtf8("正在查询 K 线 / 分时..."));
        EXPECT_EQ(m_engine.Targets().size(), before + 1);

        m_page = new CVelContractPage(&m_host);
        m_host.Show(m_page);
    }
    Query();
    EXPECT_EQ(Output(), Shown(VelHistoryReport::kKLineHeader + kExampleRow));
}

} // namespace
