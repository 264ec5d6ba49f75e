// The account and its alerts reaching a window hidden to the tray, on a
// real X display under openbox with a notification area, against a real
// velmora-sim: a resting buy the walk fills is told in the tray icon's
// message and 复盘 follows it; a price alert fires once, and again only
// once re-armed.
#include "TerminalFlow.h"

#include "PageHostWindow.h" // PrintTo for QString

#include "api/PriceAlert.h"
#include "session/SessionRecord.h"
#include "support/x11/TrayHost.h"
#include "support/x11/TrayScreen.h"
#include "support/x11/XScreenProbe.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/requests/VelAlerts.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"
#include "ui/windows/VelTitleStrip.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWindow>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace {

constexpr int kWaitMs = 5000;

} // namespace

class EndToEndTray : public TerminalFlow {
protected:
    void SetUp() override
    {
        m_tray.emplace(1520, 16);
        ASSERT_TRUE(m_tray->Running());
        TerminalFlow::SetUp();
    }

    void TearDown() override
    {
        // Qt notices the notification area go before the next test looks.
        m_tray.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, kWaitMs));
        TerminalFlow::TearDown();
    }

    // Logged in, the main window open and its icon in the notification area.
    std::unique_ptr<CVelDlg> LogInAndOpen()
    {
        auto login = OpenLogin();
        LogIn(*login, m_sim.DemoPassword());
        EXPECT_EQ(login->result(), QDialog::Accepted);
        login.reset();
        auto window = OpenMainWindow();
        XScreenProbe::Point icon{};
        EXPECT_TRUE(TrayScreen::DockedIcon(m_screen, *m_tray, kWaitMs, icon)) << "no tray icon";
        return window;
    }

    // A click on the strip's minimise button, through the server.
    void HideToTray(const CVelDlg& window)
    {
        const QPoint at = window.mapToGlobal(VelTitleStrip::MinimiseButton(window.width()).center());
        m_screen.Click({at.x(), at.y()}, 1);
        ASSERT_TRUE(TrayScreen::Shows(m_screen, window, false, kWaitMs)) << "still on the screen";
    }

    // The tray icon's message as the server shows it now; empty when none
    // is on the screen.
    QString Balloon()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->inherits("QBalloonTip") || !top->isVisible() || !top->windowHandle())
                continue;
            SyncWithQt();
            if (!m_screen.Viewable(static_cast<std::uint32_t>(top->windowHandle()->winId())))
                continue;
            QStringList texts;
            for (const QLabel* label : top->findChildren<QLabel*>())
                texts << label->text();
            return texts.join(QLatin1Char('\n'));
        }
        return QString();
    }

    bool BalloonSays(const QString& part, int timeoutMs = 20000)
    {
        return WaitUntil([&] { return Balloon().contains(part); }, timeoutMs);
    }

    XScreenProbe m_screen;
    std::optional<TrayHost> m_tray;
};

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
    // Once the engine is known to be there, nothing else writes the status
    // line over the alert's notice.
    ASSERT_TRUE(WaitUntil([&] { return window->EngineStatus().Online(); }));
    HideToTray(*window);
    QSignalSpy fired(&VelAlerts::Shared(), &VelAlerts::Fired);
    ASSERT_TRUE(VelAlerts::Shared().Add(*PriceAlert::Parse("sh600000,price_ge,0.01,armed")));
    const QString notice = QString::fromUtf8("预警：sh600000 浦发银行 现价 ");
    EXPECT_TRUE(BalloonSays(notice)) << Balloon().toStdString();
    EXPECT_TRUE(StatusMessage(*window).startsWith(notice)) << StatusMessage(*window).toStdString();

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
