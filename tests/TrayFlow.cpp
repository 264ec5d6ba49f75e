/*
 * Runs a terminal test against a tray host of its own, judging windows, icon and balloon by what
 * the X server shows as well as by Qt's state. The host comes up before the base fixture and goes
 * before the base tears down. Clicks and the host's position are therefore given in device pixels,
 * not Qt's logical ones.
 */
#include "TrayFlow.h"

#include "support/x11/TrayScreen.h"
#include "ui/windows/VelLoginDlg.h"
#include "ui/windows/VelTitleStrip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QWindow>

void TrayFlow::SetUp()
{
    // Near the screen's top right corner, where a panel's notification area
    // would be; the server counts device pixels.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // At 1280 logical pixels and a ratio of 1.5 the width is 1920, so x is 1840.
    m_tray.emplace(qRound(screen->geometry().width() * screen->devicePixelRatio()) - 80, 16);
    ASSERT_TRUE(m_tray->Running());
    TerminalFlow::SetUp();
}

void TrayFlow::TearDown()
{
    // Qt notices the notification area go before the next test looks.
    m_tray.reset();
    // EXPECT, not ASSERT: after a timeout the base TearDown must still run.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, kWaitMs));
    TerminalFlow::TearDown();
}

std::unique_ptr<CVelDlg> TrayFlow::LogInAndOpen()
{
    auto login = OpenLogin();
    LogIn(*login, m_sim.DemoPassword());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    login.reset();
    auto window = OpenMainWindow();
    XScreenProbe::Point icon{};
    // ASSERT cannot be used in a function that returns a value, so a missing icon is recorded and
    // the window still returned.
    EXPECT_TRUE(TrayScreen::DockedIcon(m_screen, *m_tray, kWaitMs, icon)) << "no tray icon";
    return window;
}

void TrayFlow::HideToTray(const CVelDlg& window)
{
    // The server counts device pixels.
    const QPointF at = QPointF(window.mapToGlobal(VelTitleStrip::MinimiseButton(window.width()).center()))
                       * window.devicePixelRatioF();
    m_screen.Click({qRound(at.x()), qRound(at.y())}, 1);
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(TrayScreen::Shows(m_screen, window, false, kWaitMs)) << "still on the screen";
}

QWidget* TrayFlow::BalloonTip()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // QBalloonTip is private to Qt, hence the match by class name; without a window handle
        // there is no id to ask about.
        if (!top->inherits("QBalloonTip") || !top->isVisible() || !top->windowHandle())
            continue;
        SyncWithQt();
        if (m_screen.Viewable(static_cast<std::uint32_t>(top->windowHandle()->winId())))
            return top;
    }
    return nullptr;
}

QString TrayFlow::Balloon()
{
    QStringList texts;
    if (const QWidget* tip = BalloonTip()) {
        for (const QLabel* label : tip->findChildren<QLabel*>())
            texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}

bool TrayFlow::BalloonSays(const QString& part, int timeoutMs)
{
    // Each poll looks the balloon up afresh, so one closed or replaced meanwhile leaves no stale
    // pointer.
    return WaitUntil([&] { return Balloon().contains(part); }, timeoutMs);
}
