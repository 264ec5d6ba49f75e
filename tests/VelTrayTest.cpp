// The main window and its tray icon on a real X display with a notification
// area: hiding to the tray unmaps the window, and the icon brings it back.
#include "VelWindowsTestEnv.h"

#include "support/x11/TrayHost.h"
#include "support/x11/TrayScreen.h"
#include "support/x11/XScreenProbe.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelTitleStrip.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int kWaitMs = 5000;

class TrayTest : public VelWindowsTest {
protected:
    void TearDown() override
    {
        // Qt notices the notification area go before the next test looks.
        m_tray.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, kWaitMs));
        VelWindowsTest::TearDown();
    }

    void StartTray()
    {
        m_tray.emplace(1520, 16);
        ASSERT_TRUE(m_tray->Running());
    }

    std::unique_ptr<CVelDlg> Open()
    {
        auto dlg = std::make_unique<CVelDlg>();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        EXPECT_TRUE(OnScreen(*dlg, true));
        return dlg;
    }

    static std::uint32_t Window(const QWidget& widget) { return static_cast<std::uint32_t>(widget.winId()); }

    // Whether the server ends up showing the window (or not mapping it at
    // all), once Qt's requests so far are carried out.
    bool OnScreen(const QWidget& window, bool shown) { return TrayScreen::Shows(m_screen, window, shown, kWaitMs); }

    // The centre of the docked tray icon, once it is on the screen.
    XScreenProbe::Point TrayIcon()
    {
        XScreenProbe::Point centre{};
        EXPECT_TRUE(TrayScreen::DockedIcon(m_screen, *m_tray, kWaitMs, centre)) << "no tray icon on the screen";
        return centre;
    }

    void ClickMinimiseButton(const CVelDlg& dlg)
    {
        const QPoint at = dlg.mapToGlobal(VelTitleStrip::MinimiseButton(dlg.width()).center());
        m_screen.Click({at.x(), at.y()}, 1);
    }

    // Right-clicks the tray icon and, once the menu is on the screen, clicks
    // its entry `text`, both through the server. The menu runs a loop of
    // its own, in which the picker does its part.
    void PickFromTrayMenu(const QString& text)
    {
        QTimer picker;
        picker.setInterval(10);
        QObject::connect(&picker, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            SyncWithQt();
            if (!m_screen.Viewable(Window(*menu)))
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() != text)
                    continue;
                picker.stop();
                const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
                m_screen.Click({at.x(), at.y()}, 1);
            }
        });
        picker.start();
        m_screen.Click(TrayIcon(), 3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.isActive(); }, kWaitMs)) << "no tray menu";
    }

    XScreenProbe m_screen;
    std::optional<TrayHost> m_tray;
};

// The icon is clicked as soon as the window has gone: under a window
// manager the window must stay back even when the manager's reports about
// the hiding come in after the click.
TEST_F(TrayTest, EachWayOfHidingUnmapsTheWindowAndTheTrayIconBringsItBack)
{
    const struct {
        const char* way;
        bool byWindowManager;
        std::function<void(CVelDlg&)> hide;
    } cases[] = {
        {"the strip's minimise button", false, [this](CVelDlg& dlg) { ClickMinimiseButton(dlg); }},
        {"the tray menu's 隐藏到托盘", false, [this](CVelDlg&) { PickFromTrayMenu(QString::fromUtf8("隐藏到托盘")); }},
        {"the window manager's iconify", true, [this](CVelDlg& dlg) { m_screen.AskToIconify(Window(dlg)); }},
    };
    ASSERT_TRUE(m_screen.Connected());
    StartTray();
    auto dlg = Open();
    const XScreenProbe::Point icon = TrayIcon();
    for (const auto& c : cases) {
        if (c.byWindowManager && !m_screen.HasWindowManager())
            continue;
        SCOPED_TRACE(c.way);
        c.hide(*dlg);
        EXPECT_TRUE(OnScreen(*dlg, false)) << "still mapped";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, kWaitMs));

        m_screen.Click(icon, 1);
        EXPECT_TRUE(OnScreen(*dlg, true)) << "not back";
        ASSERT_TRUE(TrayScreen::Settled(m_screen, *dlg, kWaitMs));
        EXPECT_TRUE(m_screen.Viewable(Window(*dlg))) << "hidden again";
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->isMinimized());
    }
}

TEST_F(TrayTest, WithoutANotificationAreaMinimisingLeavesTheWindowMinimisedNotHidden)
{
    ASSERT_TRUE(m_screen.Connected());
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    auto dlg = Open();
    ClickMinimiseButton(*dlg);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isMinimized(); }, kWaitMs));
    SyncWithQt();
    // Minimised for the window manager to iconify, still in the task bar;
    // with no manager on this display it stays where it was.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(m_screen.Mapped(Window(*dlg)));
}

} // namespace
