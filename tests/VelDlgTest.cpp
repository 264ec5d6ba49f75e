#include "PageTestService.h"
#include "EndToEndWait.h"
#include "VelMainWindowTest.h"

#include "api/SecurityCode.h"
#include "session/IniKeys.h"
#include "support/ClosedPort.h"
#include "support/HeldServer.h"
#include "support/LoopbackHttpServer.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTopNav.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelWatchList.h"
#include "ui/platform/VelEvents.h"
#include "ui/requests/QtNetBridge.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelIndexStrip.h"
#include "ui/windows/VelSectionTable.h"
#include "ui/windows/VelSideCardText.h"
#include "ui/windows/VelTitleStrip.h"
#include "ui/windows/VelTrayIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

const char* const kApp = IniKeys::kAppSection;
// The index strip's own quote request, sent every second away from 行情.
const std::string kStripAlone = "/api/quote?codes=sh000001%2Csz399001%2Csz399006";

// The literals hold Chinese text as UTF-8 bytes, so they are decoded explicitly before being
// compared with what a widget returns.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A counter that answers every GET with an empty accepted reply and counts
// the requests by path.
class CountingCounter {
public:
    CountingCounter()
    {
        // The handler runs on a thread of the server while the test reads on its own, which is why
        // both sides take m_mutex. The route is set up before Start(), so even the first request
        // is counted.
        m_server.Routes().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            ++m_hits[req.path];
            res.set_content(R"({"ok":true})", "application/json");
        });
        m_server.Start();
    }
    std::string Url() const { return m_server.Url(); }
    // Returns a copy made under the lock, so a caller can compare the whole map while further
    // requests come in.
    std::map<std::string, int> Hits() const
    {
        std::lock_guard lock(m_mutex);
        return m_hits;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    // Last, so that its thread has stopped before the members it uses go.
    LoopbackHttpServer m_server;
};

// An engine that answers a K-line request with one bar and everything
// else with an empty object, and notes every request target.
class RecordingEngine {
public:
    RecordingEngine()
    {
        m_server.Routes().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            m_targets.push_back(req.target);
            res.set_content(req.path == "/api/kline"
                                ? R"({"bars":[{"date":"2024-01-02","open":10,"high":11,"low":9,"close":10.5,"volume":5}]})"
                                : "{}",
                            "application/json");
        });
        m_server.Start();
    }
    int Port() const { return m_server.Port(); }
    // The targets other than those the window sends every second whatever
    // the user does: the status poll and the index strip's quotes.
    std::vector<std::string> Targets() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> targets;
        for (const std::string& target : m_targets)
            if (target != "/api/status" && target != kStripAlone)
                targets.push_back(target);
        return targets;
    }


private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
    // Last, so that its thread has stopped before the members it uses go.
    LoopbackHttpServer m_server;
};

class DlgTest : public VelMainWindowTest {
protected:
    // Gives an empty string when there is no current status bar, so a comparison fails instead of
    // reading through a null pointer.
    static QString Message() { return KsStatusBar::Current() ? KsStatusBar::Current()->Message() : QString(); }

    // Waits for the item to have a rectangle, because the centre of an empty one would be no place
    // to click. A failed ASSERT here leaves only this helper, and the calling test goes on to its
    // own checks.
    static void ClickSection(CVelDlg& dlg, int index)
    {
        KsTopNav* nav = dlg.Nav();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->ItemRect(index).isEmpty(); }));
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->ItemRect(index).center());
        // Delivers whatever the click has queued, so callers can check the new section at once.
        QCoreApplication::processEvents();
    }

    // Picks the entry `text` of the tray menu by keyboard once it is open.
    static void PickFromMenuWhenOpen(const QString& text)
    {
        // The routine holds itself only weakly; the timer that waits to run
        // it again holds it, so it is freed once it has picked.
        auto pick = std::make_shared<std::function<void()>>();
        *pick = [text, self = std::weak_ptr(pick)] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                // No menu yet, so it looks again in 10 ms. The lock succeeds because the timer
                // callback running now still holds the routine.
                QTimer::singleShot(10, [again = self.lock()] { (*again)(); });
                return;
            }
            // Steps down until the active entry has the wanted text. The limit of 8 presses keeps
            // a text that isn't in the menu from looping forever.
            for (int i = 0; i < 8 && (!menu->activeAction() || menu->activeAction()->text() != text); ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        };
        QTimer::singleShot(0, [pick] { (*pick)(); });
    }

    static void TrayMenu(CVelDlg& dlg, const char* entry)
    {
        // The pick has to be queued before the event is sent: the menu is handled while Send runs,
        // and callers read the outcome as soon as it returns. Queued afterwards, nothing would
        // choose an entry while the menu is open.
        PickFromMenuWhenOpen(U(entry));
        VelEvent::Send(&dlg, WM_TRAY_NOTIFY, 0, CVelTrayIcon::kRightButtonUp);
    }
};

TEST_F(DlgTest, OpensAtFixedSizeWithItsChildrenInPlace)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->windowTitle(), U("Velmora股票交易终端"));
    EXPECT_EQ(dlg->size(), QSize(1240, 760));
    EXPECT_FALSE(dlg->windowIcon().isNull());
    // The parts tile the window without gaps. Across, 280 + 660 + 300 makes 1240; down, 32 for the
    // title strip, 64 for the navigation, 638 for cards and page and 26 for the status bar make
    // 760.
    EXPECT_EQ(dlg->Nav()->geometry(), QRect(0, 32, 1240, 64));
    EXPECT_EQ(dlg->LeftCard()->geometry(), QRect(0, 96, 280, 638));
    EXPECT_EQ(dlg->RightCard()->geometry(), QRect(940, 96, 300, 638));
    EXPECT_EQ(dlg->StatusBar()->geometry(), QRect(0, 734, 1240, 26));
    ASSERT_EQ(dlg->PageCount(), 6);
    for (int i = 0; i < dlg->PageCount(); ++i)
        EXPECT_EQ(dlg->Page(i)->geometry(), QRect(280, 96, 660, 638)) << i;
    EXPECT_EQ(dlg->Nav()->ItemCount(), 6);
    EXPECT_EQ(DialogItem::Id(dlg->Nav()), 1000);
    EXPECT_EQ(DialogItem::Id(dlg->LeftCard()), 1001);
    EXPECT_EQ(DialogItem::Id(dlg->RightCard()), 1002);
    EXPECT_EQ(DialogItem::Id(dlg->StatusBar()), 1003);
    EXPECT_EQ(KsStatusBar::Current(), dlg->StatusBar());
}

TEST_F(DlgTest, OpensOnTheStoredSection)
{
    // With six sections, 0 to 5 are valid. Numbers outside that range, text that is no number and
    // a missing key all open section 0.
    const struct {
        const char* stored;
        int section;
        const char* message;
    } cases[] = {
        {"3", 3, "当前板块：合约行情"}, {"5", 5, "当前板块：系统设置"}, {"7", 0, "当前板块：行情中心"},
        {"-1", 0, "当前板块：行情中心"}, {"abc", 0, "当前板块：行情中心"}, {nullptr, 0, "当前板块：行情中心"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // A null `stored` writes an empty INI, which is the case of the missing key.
        WriteIni(c.stored ? std::string("[VelmoraStockAgentApp]\nLastSection=") + c.stored + "\n" : "");
        auto dlg = Open();
        EXPECT_EQ(dlg->CurrentSection(), c.section);
        EXPECT_EQ(dlg->Nav()->Selected(), c.section);
        for (int i = 0; i < dlg->PageCount(); ++i)
            EXPECT_EQ(dlg->Page(i)->isVisible(), i == c.section) << i;
        EXPECT_EQ(Message(), U(c.message));
        // The section really opened is written back, so a stored "7" or "abc" has become "0" after
        // the window opens.
        EXPECT_EQ(Ini(kApp, "LastSection"), std::to_string(c.section));
    }
}

TEST_F(DlgTest, ClickingASectionSwitchesPagesCardsAndStatus)
{
    auto dlg = Open();
    // Puts a foreign message in the status bar, so that the section message seen later can only
    // come from the click.
    KsStatusBar::SetCurrentMessage(U("某页的消息"));
    ClickSection(*dlg, 4);

    EXPECT_EQ(dlg->CurrentSection(), 4);
    EXPECT_EQ(dlg->Nav()->Selected(), 4);
    EXPECT_EQ(Ini(kApp, "LastSection"), "4");
    for (int i = 0; i < dlg->PageCount(); ++i)
        EXPECT_EQ(dlg->Page(i)->isVisible(), i == 4) << i;
    EXPECT_EQ(Message(), U("当前板块：交易复盘"));

    const KsCardPanel* left = dlg->LeftCard();
    ASSERT_EQ(left->SectionCount(), 2);
    EXPECT_EQ(left->Section(0).title, U("交易复盘"));
    EXPECT_EQ(left->Section(0).weight, 2);
    EXPECT_EQ(left->Section(1).title, U("账户与引擎"));
    EXPECT_EQ(left->Section(1).weight, 1);
    EXPECT_EQ(left->Footer(), U("VelmoraStockAgent V1.0.0"));
    const KsCardPanel* right = dlg->RightCard();
    ASSERT_EQ(right->SectionCount(), 2);
    EXPECT_EQ(right->Section(0).title, U("复盘说明"));
    EXPECT_EQ(right->Section(1).title, U("提示"));
    EXPECT_EQ(right->Section(1).hint, U("交割单与成交流水由 Web\n柜台“股票交易虚拟账户”提供。"));
    EXPECT_EQ(right->Footer(), U("KestrinVelmora · Kestrin股票量化交易系统"));

    // The section already shown runs again.
    KsStatusBar::SetCurrentMessage(U("某页的消息"));
    ClickSection(*dlg, 4);
    EXPECT_EQ(Message(), U("当前板块：交易复盘"));
}

// The cards name the settings as they stand (the engine's host and port,
// the INI file in use) and the rules the terminal follows.
TEST_F(DlgTest, SideCardsStateTheSettingsAndRulesInForce)
{
    SessionRecord::Instance().SetEngineAddress("10.1.2.3", 19731);
    struct Case {
        int section;
        bool left; // else the right card
        int card;
        QString says;
    } cases[] = {
        {0, true, 0, U("数据来自本机Kestrin股票引擎（10.1.2.3:19731 只读接口）。")},
        {0, false, 1, U("本机Kestrin股票引擎\nhttp://10.1.2.3:19731\n/api/quote 只读快照")},
        {3, false, 1, U("/api/kline\n/api/minute\n（本机引擎 10.1.2.3:19731）")},
        {3, true, 0, U("结果为图表或文本列表。")},
        {1, true, 0, U("买入数量：主板、创业板与基金 100 股整数倍，科创板不少于 200 股，北交所不少于 100 股；卖出任意正数股")},
        {1, false, 0, U("· 买入：主板、创业板与基金 100 股整数倍\n· 买入：科创板不少于 200 股、北交所不少于 100 股，"
                        "其上任意股数\n· 卖出：任意正数股\n")},
        {5, false, 0, U("配置保存在\n") + VelSideCardText::IniPlace(QString::fromStdString(ConfigStore::Instance().Path()),
                                                              QCoreApplication::applicationDirPath(), QDir::homePath())
                          .mid(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        auto dlg = Open();
        dlg->SelectSection(c.section);
        const KsCardPanel* card = c.left ? dlg->LeftCard() : dlg->RightCard();
        const QString hint = card->Section(c.card).hint;
        EXPECT_TRUE(hint.contains(c.says)) << hint.toStdString();
        EXPECT_FALSE(hint.contains(QStringLiteral("9730"))) << hint.toStdString();
    }
    for (int section = 0; section < 6; ++section) {
        auto dlg = Open();
        dlg->SelectSection(section);
        for (const KsCardPanel* card : {dlg->LeftCard(), dlg->RightCard()})
            for (int i = 0; i < card->SectionCount(); ++i)
                EXPECT_FALSE(card->Section(i).hint.contains(u'{')) << section << " " << i;
    }
}

// Where the INI file is kept, as 设置's card says it: beside the program,
// or its folder (the home written "~") above its name.
TEST(VelSideCardText, IniPlace)
{
    struct Case {
        const char* ini;
        const char* says;
    } cases[] = {
        {"/opt/velmora/bin/VelmoraStockAgent.ini", "程序同目录 VelmoraStockAgent.ini"},
        {"/home/li/.config/VelmoraStockAgent/VelmoraStockAgent.ini",
         "\n~/.config/VelmoraStockAgent/\nVelmoraStockAgent.ini"},
        {"/srv/conf/VelmoraStockAgent.ini", "\n/srv/conf/\nVelmoraStockAgent.ini"},
        {"/home/lisa/VelmoraStockAgent.ini", "\n/home/lisa/\nVelmoraStockAgent.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VelSideCardText::IniPlace(QString::fromUtf8(c.ini), QStringLiteral("/opt/velmora/bin"),
                                            QStringLiteral("/home/li"))
                      .toStdString(),
                  c.says);
}

TEST_F(DlgTest, OpeningOnAStoredSectionActivatesItsPageOnce)
{
    const struct {
        const char* stored;
        const char* path;
    } cases[] = {{"4", "/api/orders.php"}, {"2", "/api/account.php"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CountingCounter counter;
        SessionRecord& session = SessionRecord::Instance();
        session.SetApiBase(counter.Url());
        session.Account = "alice";
        session.Token = "tok";
        WriteIni(std::string("[VelmoraStockAgentApp]\nLastSection=") + c.stored + "\n");
        auto dlg = Open();
        // The request goes out from the network worker; the counter counts
        // it on a thread of its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !counter.Hits().empty(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.Hits(), (std::map<std::string, int>{{c.path, 1}}));
    }
}

TEST_F(DlgTest, EverySectionHasItsPageCardsAndStatusName)
{
    const struct {
        const char* page;
        const char* leftTitle;
        const char* rightTitle1;
        const char* rightTitle2;
        const char* message;
    } cases[] = {
        {"CVelQuotePage", "自选行情", "操作提示", "数据来源", "当前板块：行情中心"},
        {"CVelTradePage", "委托下单", "委托规则", "柜台接口", "当前板块：交易下单"},
        {"CVelPositionPage", "资金持仓", "账户说明", "提示", "当前板块：持仓资金"},
        {"CVelContractPage", "K 线分时", "周期说明", "接口路径", "当前板块：合约行情"},
        {"CVelReviewPage", "交易复盘", "复盘说明", "提示", "当前板块：交易复盘"},
        {"CVelSettingsPage", "系统设置", "配置说明", "关于", "当前板块：系统设置"},
    };
    auto dlg = Open();
    ASSERT_EQ(dlg->PageCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < dlg->PageCount(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        // On the first pass this clicks section 0, which is already shown; the later passes switch
        // from one section to the next.
        ClickSection(*dlg, i);
        // The class name ties the page index to the page type, so a change in the order of the
        // pages fails here even if the titles still match.
        EXPECT_EQ(QString::fromLatin1(dlg->Page(i)->metaObject()->className()), QString::fromLatin1(c.page));
        for (int j = 0; j < dlg->PageCount(); ++j)
            EXPECT_EQ(dlg->Page(j)->isVisible(), j == i) << j;
        EXPECT_EQ(dlg->LeftCard()->Section(0).title, U(c.leftTitle));
        EXPECT_EQ(dlg->LeftCard()->Section(1).title, U("账户与引擎"));
        EXPECT_EQ(dlg->RightCard()->Section(0).title, U(c.rightTitle1));
        EXPECT_EQ(dlg->RightCard()->Section(1).title, U(c.rightTitle2));
        EXPECT_EQ(Message(), U(c.message));
        EXPECT_EQ(Ini(kApp, "LastSection"), std::to_string(i));
    }
}

TEST_F(DlgTest, AccountLineFollowsTheSession)
{
    const struct {
        const char* account;
        const char* token;
        const char* line;
    } cases[] = {
        {"alice", "tok", "账号：alice（已登录柜台）\n"},
        {"guest", "", "账号：离线体验（未登录柜台）\n"},
        {"guest", "tok", "账号：离线体验（未登录柜台）\n"},
        {"", "", "账号：离线体验（未登录柜台）\n"},
        {"alice", "", "账号：离线体验（未登录柜台）\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SessionRecord::Instance().Account = c.account;
        SessionRecord::Instance().Token = c.token;
        auto dlg = Open();
        EXPECT_EQ(dlg->LeftCard()->Section(1).hint, U(c.line) + U("行情引擎未连接"));
    }
    // A login whose counter address changed since is over, and the line says why.
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase("http://counter-a.test");
    session.SetLogin("alice", "tok");
    ASSERT_TRUE(session.SetApiBase("http://counter-b.test"));
    auto dlg = Open();
    EXPECT_EQ(dlg->LeftCard()->Section(1).hint, U("账号：柜台地址已更改，请重新登录\n") + U("行情引擎未连接"));
}

TEST_F(DlgTest, EngineStoppedAtStartLeavesTheSectionMessage)
{
    auto dlg = Open();
    EXPECT_FALSE(dlg->Nav()->EngineConnected());
    // The window starts out as not connected, so finding no engine is no change of state and must
    // not replace the section's message.
    EXPECT_EQ(Message(), U("当前板块：行情中心"));
    EXPECT_TRUE(dlg->LeftCard()->Section(1).hint.endsWith(U("行情引擎未连接")));
}

TEST_F(DlgTest, EngineStateReachesNavCardAndStatusBarOnTheTick)
{
    PageTestService engine(false, "/api/status");
    engine.Reply(R"({"ok":true,"logged_in":true,"sub_count":3})");
    // Set before the window opens, so that its first poll already goes to this engine.
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    auto dlg = Open();
    const QString online3 = U("引擎运行中 · TDX 已登录 · 订阅 3 支");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->Nav()->EngineConnected(); }));
    EXPECT_EQ(Message(), online3);
    EXPECT_TRUE(dlg->LeftCard()->Section(1).hint.endsWith(online3));

    // A new count alone updates the card and resets the status message.
    engine.Reply(R"({"logged_in":true,"sub_count":4})", 200);
    // Waits on the count, since the connected flag is already true and would not show that the
    // second reply has arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->EngineStatus().SubCount() == 4; }));
    EXPECT_TRUE(dlg->LeftCard()->Section(1).hint.endsWith(U("引擎运行中 · TDX 已登录 · 订阅 4 支")));
    EXPECT_EQ(Message(), U("当前板块：行情中心"));

    // The body is the same valid JSON as before, only the HTTP status differs: 503 alone must make
    // the engine count as not connected.
    engine.Reply(R"({"logged_in":true,"sub_count":4})", 503);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->Nav()->EngineConnected(); }));
    EXPECT_EQ(Message(), U("行情引擎未连接"));
    EXPECT_TRUE(dlg->LeftCard()->Section(1).hint.endsWith(U("行情引擎未连接")));
}

TEST_F(DlgTest, EngineStartedWhileTheWindowIsOpenIsAnnounced)
{
    PageTestService engine(false, "/api/status");
    // An engine that answers 503 is taken as not connected, so the window opens with the section
    // message and nothing is announced.
    engine.Reply("", 503);
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    auto dlg = Open();
    EXPECT_FALSE(dlg->Nav()->EngineConnected());
    EXPECT_EQ(Message(), U("当前板块：行情中心"));

    engine.Reply(R"({"logged_in":false,"sub_count":2})", 200);
    // With logged_in false the text names the HTTP fallback instead of the TDX login, yet the
    // engine still counts as connected.
    const QString online = U("引擎运行中 · HTTP 兜底 · 订阅 2 支");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->Nav()->EngineConnected(); }));
    EXPECT_EQ(Message(), online);
    EXPECT_TRUE(dlg->LeftCard()->Section(1).hint.endsWith(online));
}

// While a status request is on its way, the window opens and its clock
// runs, and no tick sends another. The test's own request takes the poll's
// place here, with a time limit longer than the engine holds it, so that it
// stays on its way for as long as the test needs. Once it ends, the window
// polls again and shows the engine's state.
TEST_F(DlgTest, NoStatusPollIsSentWhileOneIsOnItsWay)
{
    HeldServer engine(HeldServer::Method::Get, "/api/status", R"({"logged_in":true,"sub_count":3})");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    QObject holder;
    NetRequest held = EngineApi::StatusRequest(SessionRecord::Instance());
    held.timeoutMs = 60000;
    bool heldAnswered = false;
    // Uses the name "status" so that this request stands where the window's own poll would. The
    // call must return true, or nothing would be on its way and the rest of the test would prove
    // nothing.
    ASSERT_TRUE(VelRequests::Engine(
        &holder, held, [&](const EngineApi::EngineReply&) { heldAnswered = true; }, "status"));
    // The request has to be at the server before the window opens; otherwise the first arrival
    // could be the window's own poll.
    ASSERT_TRUE(WaitUntil([&] { return engine.Arrived() == 1; }));

    auto dlg = Open();
    EXPECT_FALSE(dlg->Nav()->EngineConnected());
    EXPECT_TRUE(dlg->LeftCard()->Section(1).hint.endsWith(U("行情引擎未连接")));
    // Three readings of the clock: three ticks found the request running.
    QStringList seen;
    // The clock text changes once a second, so three different readings mean that at least two
    // full steps of the clock have passed.
    ASSERT_TRUE(WaitUntil([&] {
        const QString now = dlg->StatusBar()->RightText();
        if (!now.isEmpty() && !seen.contains(now))
            seen << now;
        return seen.size() >= 3;
    }));
    EXPECT_EQ(engine.Arrived(), 1);

    engine.Release();
    ASSERT_TRUE(WaitUntil([&] { return dlg->Nav()->EngineConnected(); }));
    EXPECT_TRUE(heldAnswered);
    EXPECT_EQ(Message(), U("引擎运行中 · TDX 已登录 · 订阅 3 支"));
    // The held request plus at least one poll by the window. It is a lower bound because ticks go
    // on and may have sent more.
    EXPECT_GE(engine.Arrived(), 2);
}

// A poll answered after the engine address was changed is not shown: the
// state shown is that of the new address, from its first poll on.
TEST_F(DlgTest, AStatusReplyForAChangedEngineAddressIsDropped)
{
    HeldServer before(HeldServer::Method::Get, "/api/status", R"({"logged_in":true,"sub_count":3})");
    PageTestService after(false, "/api/status");
    after.Reply(R"({"logged_in":false,"sub_count":5})");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", before.Port());
    auto dlg = Open();
    // The address may change only once the poll has reached the old server, so that its reply is
    // certain to belong to the old address.
    ASSERT_TRUE(WaitUntil([&] { return before.Arrived() == 1; }));
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", after.Port());
    before.Release();

    // The two servers differ in their counts, 3 for the old and 5 for the new, so 5 can only have
    // come from the new address.
    ASSERT_TRUE(WaitUntil([&] { return dlg->EngineStatus().SubCount() == 5; }));
    const QString online = U("引擎运行中 · HTTP 兜底 · 订阅 5 支");
    EXPECT_FALSE(dlg->EngineStatus().LoggedIn());
    // Had the old address's reply been shown, the engine would have come
    // with it, and the new one would only have changed the count.
    EXPECT_EQ(Message(), online);
    EXPECT_TRUE(dlg->LeftCard()->Section(1).hint.endsWith(online));
}

TEST_F(DlgTest, TickPutsTheLocalTimeInTheStatusBar)
{
    auto dlg = Open();
    // Checks only the form of the text, date and time down to the second, since the time itself
    // differs from run to run.
    const QRegularExpression clock(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock.match(dlg->StatusBar()->RightText()).hasMatch(); }));
}

// Counts the key presses that reach the object it watches.
class KeyCounter : public QObject {
public:
    int escapes = 0;
    int returns = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Return on the main keyboard and Enter on the keypad are different key codes in Qt;
            // only the first is counted in `returns`.
            const int key = static_cast<QKeyEvent*>(event)->key();
            escapes += key == Qt::Key_Escape;
            returns += key == Qt::Key_Return;
        }
        // Returning false passes the event on, so the watched control behaves as it would without
        // the counter.
        return false;
    }
};

TEST_F(DlgTest, EscapeAndEnterNeverEndTheWindow)
{
    auto dlg = Open();
    QLineEdit* field = dlg->Page(0)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    KeyCounter seen;
    field->installEventFilter(&seen);
    for (QWidget* target : {static_cast<QWidget*>(dlg.get()), static_cast<QWidget*>(field)}) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(target, key);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
    // Escape never reaches the control; other keys do.
    EXPECT_EQ(seen.escapes, 0);
    EXPECT_EQ(seen.returns, 1);

    // A dialog opened over the window still ends on Escape.
    QDialog over(dlg.get());
    QTimer::singleShot(0, &over, [&] { QTest::keyClick(&over, Qt::Key_Escape); });
    QTimer::singleShot(5000, &over, [&] { over.done(-1); });
    EXPECT_EQ(over.exec(), QDialog::Rejected);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DlgTest, WatchlistRowOpensItsDailyHistory)
{
    RecordingEngine engine;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    WriteIni("[VelmoraStockAgent]\nWatchCodes=sh600000,sz300905\n");
    auto dlg = Open();
    auto* history = qobject_cast<CVelContractPage*>(dlg->Page(3));
    ASSERT_NE(history, nullptr);
    // What the user left on the history page: 分时, and a count of 30.
    history->Item<QComboBox>(IDC_CONTRACT_PERIOD)->setCurrentIndex(6);
    history->Item<QLineEdit>(IDC_CONTRACT_COUNT)->setText(QStringLiteral("30"));
    KsGridCtrl* watch = KsGridCtrl::FromWindow(dlg->Page(0)->Item(IDC_QUOTE_GRID));
    ASSERT_NE(watch, nullptr);
    QTreeView* grid = watch->View();

    struct Case {
        const char* how;
        bool doubleClick;  // else Enter on the selected row
        int row;
        const char* code;
    } cases[] = {{"double click", true, 1, "sz300905"}, {"Enter", false, 0, "sh600000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        dlg->SelectSection(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !qobject_cast<CVelQuotePage*>(dlg->Page(0))->Refreshing(); }));
        const size_t sent = engine.Targets().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch->RowRect(c.row).isValid(); }));
        const QRect row = watch->RowRect(c.row);
        // A double click is a click and then the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row.center());
        if (c.doubleClick)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row.center());
        else
            QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(dlg->CurrentSection(), 3);
        EXPECT_TRUE(history->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !VelInputBlock::IsBlocked(history); }));
        EXPECT_EQ(history->Item<QLineEdit>(IDC_CONTRACT_CODE)->text(), U(c.code));
        EXPECT_EQ(history->Item<QComboBox>(IDC_CONTRACT_PERIOD)->currentIndex(), 0);
        // The query of 查询 with the count as typed, then the chart's own;
        // beside them the panel asks for the code's quote.
        const std::string quote = std::string("/api/quote?codes=") + c.code;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const std::vector<std::string> targets = engine.Targets();
            return std::find(targets.begin() + sent, targets.end(), quote) != targets.end();
        }));
        const std::vector<std::string> targets = engine.Targets();
        std::vector<std::string> klines;
        std::copy_if(targets.begin() + sent, targets.end(), std::back_inserter(klines),
                     [](const std::string& target) { return target.rfind("/api/kline?", 0) == 0; });
        const std::string kline = std::string("/api/kline?code=") + c.code + "&period=4&count=";
        EXPECT_EQ(klines, (std::vector<std::string>{kline + "30", kline + "139"}));
        EXPECT_EQ(Message(), U("查询完成"));
        EXPECT_EQ(history->Item<KsChart>(IDC_CONTRACT_CHART)->Series().Size(), 1);
    }

    // Enter with no row selected stays on the watchlist.
    dlg->SelectSection(0);
    grid->clearSelection();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(dlg->CurrentSection(), 0);

    // Escape reaches the chart, where it hides the crosshair, and still
    // ends nothing.
    dlg->SelectSection(3);
    auto* chart = history->Item<KsChart>(IDC_CONTRACT_CHART);
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_End);
    ASSERT_TRUE(chart->Crosshair().Visible());
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(chart->Crosshair().Visible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(DlgTest, CaptionButtonsHighlightUnderThePointer)
{
    auto dlg = Open();
    const int w = dlg->width();
    auto pixel = [&](QPoint p) { return dlg->grab().toImage().pixelColor(p); };

    QTest::mouseMove(dlg.get(), QPoint(w - 92, 16));
    EXPECT_EQ(dlg->CaptionHover(), VelTitleStrip::HoverMinimise);
    EXPECT_EQ(pixel(QPoint(w - 106, 4)), KsTheme::Palette().ButtonHoverBackground);

    QTest::mouseMove(dlg.get(), QPoint(w - 56, 16));
    EXPECT_EQ(dlg->CaptionHover(), VelTitleStrip::HoverMaximise);
    EXPECT_EQ(pixel(QPoint(w - 70, 4)), KsTheme::Palette().ButtonHoverBackground);
    EXPECT_EQ(pixel(QPoint(w - 106, 4)), KsTheme::Palette().HeaderBackground);

    QTest::mouseMove(dlg.get(), QPoint(w - 19, 16));
    EXPECT_EQ(dlg->CaptionHover(), VelTitleStrip::HoverClose);
    EXPECT_EQ(pixel(QPoint(w - 3, 4)), QColor(0xC4, 0x2B, 0x1C));
    EXPECT_EQ(pixel(QPoint(w - 70, 4)), KsTheme::Palette().HeaderBackground);

    QTest::mouseMove(dlg.get(), QPoint(400, 16));
    EXPECT_EQ(dlg->CaptionHover(), VelTitleStrip::HoverNone);

    // Straight down from the close button onto the navigation bar.
    QTest::mouseMove(dlg.get(), QPoint(w - 19, 16));
    QTest::mouseMove(dlg.get(), QPoint(w - 19, 60));
    EXPECT_EQ(dlg->CaptionHover(), VelTitleStrip::HoverNone);
    EXPECT_EQ(pixel(QPoint(w - 3, 4)), KsTheme::Palette().HeaderBackground);
}

TEST_F(DlgTest, CloseButtonEndsTheModalRun)
{
    auto dlg = Open();
    // Queued before exec(), which doesn't return until the dialog ends, so the click is made from
    // inside the modal loop.
    QTimer::singleShot(0, [&] { QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(dlg->width() - 19, 16)); });
    // If the click doesn't end the run, this does after 5 seconds. The code -1 differs from
    // Accepted, so the test fails instead of hanging.
    QTimer::singleShot(5000, [&] { dlg->done(-1); });
    EXPECT_EQ(dlg->exec(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DlgTest, MinimiseButtonAndTrayClicksRestore)
{
    const struct {
        qintptr mouseEvent;
        bool restores;
    } cases[] = {
        {CVelTrayIcon::kLeftButtonUp, true},
        {CVelTrayIcon::kLeftDoubleClick, true},
        {CVelTrayIcon::kMessageClicked, true},
        {CVelTrayIcon::kMiddleButtonUp, false},
    };
    auto dlg = Open();
    for (const auto& c : cases) {
        QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(dlg->width() - 92, 16));
        ASSERT_TRUE(dlg->isMinimized() || !dlg->isVisible());
        VelEvent::Send(dlg.get(), WM_TRAY_NOTIFY, 0, c.mouseEvent);
        EXPECT_EQ(dlg->isVisible() && !dlg->isMinimized(), c.restores) << c.mouseEvent;
        dlg->Restore();
    }
}

TEST_F(DlgTest, TrayMenuHidesRestoresAndExitsWithoutEndingEarly)
{
    auto dlg = Open();
    bool hidden = false;
    bool shownAgain = false;
    QTimer::singleShot(0, [&] {
        TrayMenu(*dlg, "隐藏到托盘");
        // Recorded here and checked after exec() returns, since the window's visibility changes
        // again before then.
        hidden = !dlg->isVisible();
        // Later, from the event loop: hiding must not have ended the run.
        QTimer::singleShot(50, [&] {
            TrayMenu(*dlg, "打开主窗口");
            shownAgain = dlg->isVisible();
            TrayMenu(*dlg, "隐藏到托盘");
            // Exit is chosen while the window is hidden, so the run must end with Accepted from
            // that state too.
            TrayMenu(*dlg, "退出");
        });
    });
    QTimer::singleShot(10000, [&] { dlg->done(-1); });
    EXPECT_EQ(dlg->exec(), QDialog::Accepted);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shownAgain);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DlgTest, ThemeSwitchRedrawsAndReports)
{
    auto dlg = Open();
    for (bool dark : {false, true}) {
        ConfigStore::Instance().SetString(IniKeys::kUiTheme, dark ? "dark" : "light");
        EXPECT_EQ(KsTheme::IsDark(), dark);
        EXPECT_EQ(Message(), dark ? U("已切换为深色主题") : U("已切换为浅色主题"));
        const QImage shot = dlg->grab().toImage();
        EXPECT_EQ(shot.pixelColor(700, 10), KsTheme::Palette().HeaderBackground);
        EXPECT_EQ(shot.pixelColor(0, 10), KsTheme::Palette().Border);
    }
}

TEST_F(DlgTest, SettingsPageThemeSwitchRecoloursTheWholeWindow)
{
    auto dlg = Open();
    ClickSection(*dlg, 5);
    KsPageBase* settings = dlg->Page(5);
    QTest::mouseClick(settings->Item<QAbstractButton>(IDC_SETTINGS_LIGHT), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(settings->Item<QAbstractButton>(IDC_SETTINGS_SAVE), Qt::LeftButton);

    EXPECT_FALSE(KsTheme::IsDark());
    EXPECT_EQ(Ini(kApp, "UiTheme"), "light");
    // Compares with the light palette by name, not the current one, so the test can't pass by
    // matching a theme that was never switched.
    const KsPalette& light = KsPalette::Light();
    EXPECT_EQ(settings->Item<QLabel>(IDC_SETTINGS_ACCOUNT)->palette().color(QPalette::WindowText), light.Text);
    const QImage shot = dlg->grab().toImage();
    EXPECT_EQ(shot.pixelColor(700, 10), light.HeaderBackground);
    // Row 31 is the last one of the title strip, since the navigation bar begins at 32; the
    // divider is drawn there.
    EXPECT_EQ(shot.pixelColor(700, 31), light.HeaderDivider);
    EXPECT_TRUE(dlg->isVisible());
}

// The window follows each saved choice, whether or not the file took it,
// and a save that keeps the theme leaves it as it is.
TEST_F(DlgTest, SavedThemeSwitchesTheWindowEvenWhenTheIniIsUnwritable)
{
    auto dlg = Open();
    ConfigStore::Instance().SetPath(m_dir.File("missing-dir/VelmoraStockAgent.ini"));
    ClickSection(*dlg, 5);
    KsPageBase* settings = dlg->Page(5);
    const auto save = [&](int choice) {
        QTest::mouseClick(settings->Item<QAbstractButton>(choice), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(settings->Item<QAbstractButton>(IDC_SETTINGS_SAVE), Qt::LeftButton);
    };
    const struct {
        int choice;
        bool dark;
    } saves[] = {{IDC_SETTINGS_DARK, true}, {IDC_SETTINGS_LIGHT, false}, {IDC_SETTINGS_LIGHT, false},
                 {IDC_SETTINGS_DARK, true}};
    for (const auto& s : saves) {
        save(s.choice);
        EXPECT_EQ(KsTheme::IsDark(), s.dark);
        const KsPalette& palette = s.dark ? KsPalette::Dark() : KsPalette::Light();
        EXPECT_EQ(dlg->grab().toImage().pixelColor(700, 10), palette.HeaderBackground);
        EXPECT_EQ(Message(), U("设置保存失败：无法写入配置文件"));
    }
}

TEST_F(DlgTest, SavedAutoRefreshReachesTheWatchlist)
{
    // Opened on the watchlist, the settings page is built after it; opened
    // on the settings, the watchlist is built after the settings page.
    for (const char* stored : {"0", "5"}) {
        SCOPED_TRACE(stored);
        WriteIni(std::string("[VelmoraStockAgentApp]\nLastSection=") + stored + "\n");
        auto dlg = Open();
        ClickSection(*dlg, 5);
        auto* quotes = qobject_cast<CVelQuotePage*>(dlg->Page(0));
        ASSERT_NE(quotes, nullptr);
        KsPageBase* settings = dlg->Page(5);
        const bool atStart = quotes->AutoRefresh();
        // Two passes flip the setting and flip it back. If it starts as true, the watchlist must
        // report false after the first save and true after the second, so both directions are
        // covered whatever the start value.
        for (const bool expected : {!atStart, atStart}) {
            QTest::mouseClick(settings->Item<QAbstractButton>(IDC_SETTINGS_AUTO_REFRESH), Qt::LeftButton, {},
                              QPoint(6, 6));
            QTest::mouseClick(settings->Item<QAbstractButton>(IDC_SETTINGS_SAVE), Qt::LeftButton);
            EXPECT_EQ(quotes->AutoRefresh(), expected);
        }
    }
}

TEST_F(DlgTest, APageFirstShownAfterAThemeSwitchIsInTheNewTheme)
{
    auto dlg = Open();
    // Only the section the window opens on is built before it shows.
    EXPECT_EQ(dlg->findChildren<KsPageBase*>(Qt::FindDirectChildrenOnly).size(), 1);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ConfigStore::Instance().SetString(IniKeys::kUiTheme, dark ? "dark" : "light");
        const int section = dark ? 2 : 1;
        ClickSection(*dlg, section);
        KsPageBase* page = dlg->Page(section);
        EXPECT_EQ(page->geometry(), QRect(280, 96, 660, 638));
        const QImage shot = page->grab().toImage();
        EXPECT_EQ(shot.pixelColor(1, 1), KsTheme::Palette().Background);
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.front()->palette().color(QPalette::WindowText), KsTheme::Palette().Text);
    }
}

} // namespace

namespace {

// An engine that quotes every code it is asked for but 创业板指 (sz399006),
// which it does not know: 上证指数 up, 深证成指 down, any other code flat.
// It notes every quote request's target.
class IndexEngine {
public:
    IndexEngine()
    {
        m_server.Routes().Get("/api/quote", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(m_mutex);
                m_targets.push_back(req.target);
            }
            std::string items;
            for (const std::string& code : VelWatchList::Pieces(req.get_param_value("codes"))) {
                const std::string canonical = SecurityCode::Canonical(code);
                const char* figures = canonical == "sh000001"   ? R"("last":3312.45,"change":20.31,"change_pct":0.62)"
                                      : canonical == "sz399001" ? R"("last":10488.1,"change":-52.4,"change_pct":-0.5)"
                                                                : R"("last":10,"change":0,"change_pct":0)";
                if (canonical != "sz399006")
                    items += (items.empty() ? "" : ",") + std::string(R"({"code":")") + code + "\"," + figures + "}";
            }
            res.set_content(R"({"items":[)" + items + "]}", "application/json");
        });
        m_server.Routes().Get(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{}", "application/json");
        });
        m_server.Start();
    }
    int Port() const { return m_server.Port(); }
    int Count(const std::string& target) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::count(m_targets.begin(), m_targets.end(), target));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
    // Last, so that its thread has stopped before the members it uses go.
    LoopbackHttpServer m_server;
};

} // namespace

namespace {

// Notes the first paint of a main window, from before the window exists.
class FirstWindowPaint : public QObject {
public:
    FirstWindowPaint() { qApp->installEventFilter(this); }
    bool Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<CVelDlg*>(watched))
            m_seen = true;
        return false;
    }

private:
    std::atomic<bool> m_seen{false};
};

} // namespace

// The watchlist asks for its quotes while the window is built, but the
// network worker holds its requests (and the loading of libcurl, on a
// first start) until the window is up: they reach the engine, like the
// first status poll, only once the window has been painted. The worker has
// run a request before, so that one let go at once would be seen.
TEST_F(DlgTest, NothingReachesTheEngineBeforeTheFirstFrameIsPainted)
{
    const FirstWindowPaint painted;
    std::atomic<int> arrived{0};
    std::atomic<int> beforePaint{0};
    LoopbackHttpServer engine;
    engine.Routes().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        beforePaint += painted.Seen() ? 0 : 1;
        ++arrived;
        res.set_content("{}", "application/json");
    });
    engine.Start();
    bool warmed = false;
    QObject receiver;
    QtNetBridge::Shared().Request(&receiver, {engine.Url("/api/status"), false, "", 3000},
                                  [&warmed](const NetResult&) { warmed = true; });
    ASSERT_TRUE(WaitUntil([&] { return warmed; }));
    arrived = 0;
    beforePaint = 0;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    WriteIni("[VelmoraStockAgent]\nWatchCodes=sh600000\n");
    auto dlg = Open();
    // The watchlist's first refresh and the first status poll at least.
    ASSERT_TRUE(WaitUntil([&] { return arrived >= 2; }));
    EXPECT_EQ(beforePaint, 0);
}

// On 行情 in view the index codes the watchlist lacks ride at the end of its
// request, which the status line still counts as the watchlist's; on any
// other section, and while the window is hidden, one request of their own
// carries them, once a tick.
TEST_F(DlgTest, IndexQuotesRideTheWatchlistInViewAndGoAloneOtherwise)
{
    IndexEngine engine;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    WriteIni("[VelmoraStockAgent]\nWatchCodes=sh600000,SH000001\n");
    auto dlg = Open();
    const std::string carried = "/api/quote?codes=sh600000%2CSH000001%2Csz399001%2Csz399006";
    const std::string watchlistAlone = "/api/quote?codes=sh600000%2CSH000001";
    ASSERT_TRUE(WaitUntil([&] { return engine.Count(carried) >= 2; }));
    EXPECT_EQ(engine.Count(kStripAlone), 0);
    EXPECT_LE(engine.Count(watchlistAlone), 1) << "only the refresh before the window showed";
    EXPECT_EQ(dlg->Page(VelSection::Quote)->Item<QLabel>(IDC_QUOTE_STATUS)->text(),
              U("行情引擎在线 · 自选 2 支 · 已更新 2 支"));

    dlg->SelectSection(VelSection::Trade);
    const int carriedThen = engine.Count(carried);
    ASSERT_TRUE(WaitUntil([&] { return engine.Count(kStripAlone) >= 2; }));
    EXPECT_LE(engine.Count(carried), carriedThen + 1) << "at most the one already on its way";

    dlg->SelectSection(VelSection::Quote);
    dlg->hide();
    const int aloneThen = engine.Count(kStripAlone);
    const int watchlistThen = engine.Count(watchlistAlone);
    ASSERT_TRUE(WaitUntil([&] { return engine.Count(kStripAlone) >= aloneThen + 2; }));
    EXPECT_GE(engine.Count(watchlistAlone), watchlistThen + 1) << "the watchlist still ticks, without them";
}

// The strip shows each index as its last quote says and "--" for one the
// engine does not know; a click on one opens its daily chart on 合约; no
// answer at all leaves every index at "--".
TEST_F(DlgTest, IndexStripShowsTheQuotesAndOpensTheChartOfTheOneClicked)
{
    IndexEngine engine;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    WriteIni("[VelmoraStockAgent]\nLastSection=4\n");
    auto dlg = Open();
    CVelIndexStrip* strip = dlg->IndexStrip();
    ASSERT_TRUE(WaitUntil([&] { return strip->View().entries[0].level == U("3312.45"); }));
    EXPECT_TRUE(strip->isVisible());
    const VelIndexStripView& view = strip->View();
    const struct {
        const char* name;
        const char* level;
        const char* percent;
        KsRiseFall::Trend trend;
    } expected[] = {{"上证", "3312.45", "+0.62%", KsRiseFall::Trend::Rising},
                    {"深证", "10488.10", "-0.50%", KsRiseFall::Trend::Falling},
                    {"创业", "--", "", KsRiseFall::Trend::Flat}};
    for (int i = 0; i < VelIndexCodes::kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.entries[i].name, U(expected[i].name));
        EXPECT_EQ(view.entries[i].level, U(expected[i].level));
        EXPECT_EQ(view.entries[i].percent, U(expected[i].percent));
        EXPECT_EQ(view.entries[i].trend, expected[i].trend);
    }
    // Between the message and the clock.
    const QRect bar = dlg->StatusBar()->rect();
    EXPECT_EQ(strip->geometry().right(), bar.width() - 151);
    EXPECT_GE(strip->geometry().left(), 12 + 480) << "the message keeps its room";

    auto* contract = static_cast<CVelContractPage*>(dlg->Page(VelSection::Contract));
    const QRect slot = VelIndexStripPainter::SlotRect(strip->rect(), 1);
    QTest::mouseMove(strip, slot.center());
    EXPECT_EQ(strip->toolTip(), U("深证成指 10488.10 -52.40 -0.50%"));
    QTest::mouseClick(strip, Qt::LeftButton, {}, slot.center());
    EXPECT_EQ(dlg->CurrentSection(), VelSection::Contract);
    EXPECT_EQ(contract->Item<QLineEdit>(IDC_CONTRACT_CODE)->text(), U("sz399001"));
    EXPECT_EQ(contract->Item<QComboBox>(IDC_CONTRACT_PERIOD)->currentIndex(), 0);

    ClosedPort stopped;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", stopped.Port());
    ASSERT_TRUE(WaitUntil([&] { return view.entries[0].level == U("--"); }));
    EXPECT_EQ(view.entries[1].level, U("--"));
    EXPECT_EQ(view.entries[0].trend, KsRiseFall::Trend::Flat);
}
