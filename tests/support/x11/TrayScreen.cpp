#include "support/x11/TrayScreen.h"

#include <QTest>
#include <QWidget>

namespace TrayScreen {

bool Shows(XScreenProbe& screen, const QWidget& window, bool shown, int timeoutMs)
{
    const auto id = static_cast<std::uint32_t>(window.winId());
    return QTest::qWaitFor(
        [&] {
            SyncWithQt();
            return shown ? screen.Viewable(id) : !screen.Mapped(id);
        },
        timeoutMs);
}

bool DockedIcon(XScreenProbe& screen, const TrayHost& tray, int timeoutMs, XScreenProbe::Point& centre)
{
    std::uint32_t shown = 0;
    const bool docked = QTest::qWaitFor(
        [&] {
            for (std::uint32_t icon : tray.Icons()) {
                if (screen.Viewable(icon))
                    shown = icon;
            }
            return shown != 0;
        },
        timeoutMs);
    if (docked)
        centre = screen.Centre(shown);
    return docked;
}

} // namespace TrayScreen
