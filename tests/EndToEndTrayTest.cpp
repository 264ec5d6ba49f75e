// The account and its alerts reaching a window hidden to the tray, on a
// real X display under openbox with a notification area, against a real
// velmora-sim: a resting buy the walk fills is told in the tray icon's
// message and 复盘 follows it; a price alert fires once, and again only
// once re-armed; a click on the message brings the window forward.
#include "TrayFlow.h"

#include "PageHostWindow.h" // PrintTo for QString

#include "api/PriceAlert.h"
#include "session/SessionRecord.h"
#include "support/x11/TrayScreen.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/requests/VelAlerts.h"
#include "ui/res/ResourceIds.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWindow>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>

using EndToEndTray = TrayFlow;

// Limit buys at the bid rest; the walk moves each price a step up or down
// (three times in ten each way) every second, so within two minutes one of
// eight codes has come down to its bid but for odds far below one in a
// million.
TEST_F(EndToEndTray, ARestingBuyTheWalkFillsIsToldInTheTrayAndTheReviewFollows)
{
    auto window = LogInAndOpen();
    GoTo(*window, Review);
    KsGridCtrl* orders = Grid(*window, Review, IDC_REVIEW_GRID);
    ASSERT_NE(orders, nullptr);
    // The page's own request and the watch's first poll, the baseline.
    const std::string polls = "GET /api/orders.php user=" + m_sim.DemoUser() + " 200";
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, polls) >= 2; }));
    HideToTray(*window);

    const std::string codes = "sh600000,sh600036,sh601398,sh601318,sz000001,sz000002,sz000858,sh600519";
    httplib::Client engine("127.0.0.1", m_sim.EnginePort());
    const auto quotes = engine.Get("/api/quote?codes=" + codes);
    ASSERT_TRUE(quotes && quotes->status == 200);
    const std::string token = SessionRecord::Instance().Token;
    int resting = 0;
    const nlohmann::json quoted = nlohmann::json::parse(quotes->body);
    for (const auto& item : quoted.at("items")) {
        const double bid = item.value("bid1", 0.0), ask = item.value("ask1", 0.0);
        if (bid > 0 && bid < ask)
            resting += SimLimitBuy(m_sim.DemoUser(), token, item.at("code"), QString::number(bid, 'f', 2).toStdString());
    }
    ASSERT_GE(resting, 6) << quotes->body;

    EXPECT_TRUE(BalloonSays(QString::fromUtf8("成交：买入 "), 120000)) << Balloon().toStdString();
    EXPECT_TRUE(StatusMessage(*window).contains(QString::fromUtf8("成交：买入 "))) << StatusMessage(*window).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return RowWith(*orders, 7, QString::fromUtf8("已成")) >= 0; })) << "without a click";
    EXPECT_FALSE(window->isVisible()) << "told in the tray, the window stays hidden";
}

// An alert set while the window is hidden fires on the next quote, once:
// the replies after it leave it, until it is armed again.
TEST_F(EndToEndTray, AnAlertFiresOnceUntilRearmed)
{
    auto window = LogInAndOpen();
    HideToTray(*window);
    QSignalSpy fired(&VelAlerts::Shared(), &VelAlerts::Fired);
    // The status line as the window's own handler of the alert left it: the
    // engine's next change of its count of subscribed codes may write the
    // section's name over it before the message shows.
    QString toldInStatus;
    const QObject reader;
    QObject::connect(&VelAlerts::Shared(), &VelAlerts::Fired, &reader,
                     [&] { toldInStatus = StatusMessage(*window); });
    ASSERT_TRUE(VelAlerts::Shared().Add(*PriceAlert::Parse("sh600000,price_ge,0.01,armed")));
    const QString notice = QString::fromUtf8("预警：sh600000 浦发银行 现价 ");
    EXPECT_TRUE(BalloonSays(notice)) << Balloon().toStdString();
    EXPECT_TRUE(toldInStatus.startsWith(notice)) << toldInStatus.toStdString();

    const std::string quoted = "GET /api/quote";
    const int before = SimLogLines(m_sim, quoted);
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, quoted) >= before + 3; }));
    EXPECT_EQ(fired.count(), 1);

    // Armed again (as 重新启用 in the 预警 list does), it fires again, once,
    // in a message of its own once the first has gone.
    ASSERT_TRUE(WaitUntil([&] { return Balloon().isEmpty(); }));
    ASSERT_TRUE(VelAlerts::Shared().Rearm(0));
    ASSERT_TRUE(WaitUntil([&] { return fired.count() == 2; }));
    EXPECT_TRUE(BalloonSays(notice)) << Balloon().toStdString();
    const int rearmed = SimLogLines(m_sim, quoted);
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, quoted) >= rearmed + 3; }));
    EXPECT_EQ(fired.count(), 2);
}

// A click on the tray icon's message brings up the window it is about, as
// a trader expects of a notice: from the tray, and from under another
// window.
TEST_F(EndToEndTray, ClickingTheMessageBringsTheWindowForward)
{
    auto window = LogInAndOpen();
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.setGeometry(window->geometry());
    const struct {
        const char* where;
        const char* alert;
        std::function<void()> put;
    } cases[] = {
        {"hidden to the tray", "sh600000,price_ge,0.01,armed", [&] { HideToTray(*window); }},
        {"under another window", "sz000001,price_ge,0.01,armed",
         [&] {
             other.show();
             other.activateWindow();
             ASSERT_TRUE(TrayScreen::Shows(m_screen, other, true, kWaitMs));
             ASSERT_TRUE(WaitUntil([&] { return m_screen.StackedAbove(other.winId(), window->winId()); }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        c.put();
        ASSERT_TRUE(VelAlerts::Shared().Add(*PriceAlert::Parse(c.alert)));
        const std::string code = std::string(c.alert).substr(0, 8);
        ASSERT_TRUE(BalloonSays(QString::fromStdString(code))) << Balloon().toStdString();
        const QWidget* tip = BalloonTip();
        ASSERT_NE(tip, nullptr);
        // The message's own window: Qt gives it a native window of another
        // id than the widget reports.
        m_screen.Click(m_screen.Centre(static_cast<std::uint32_t>(tip->windowHandle()->winId())), 1);

        EXPECT_TRUE(TrayScreen::Shows(m_screen, *window, true, kWaitMs));
        EXPECT_TRUE(WaitUntil([&] { return !other.isVisible() || m_screen.StackedAbove(window->winId(), other.winId()); }))
            << "not in front";
        EXPECT_TRUE(WaitUntil([&] { return window->isActiveWindow(); })) << "without the keyboard";
        EXPECT_TRUE(WaitUntil([&] { return !BalloonTip(); })) << "the message stays";
    }
}
