/*
 * Watches, through a probe with its own X connection, for a window or a docked icon to reach the
 * wanted state, and gives up at the caller's timeout. The waits use QTest::qWaitFor, which keeps
 * Qt's events running between tries. Settled also changes a property on the window and waits until
 * a native event filter sees Qt take that very change, which ties the server's order of events to
 * Qt's progress.
 */
#include "support/x11/TrayScreen.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// Sees Qt take the PropertyNotify of one property of one window.
class PropertySeen : public QAbstractNativeEventFilter {
public:
    PropertySeen(std::uint32_t window, std::uint32_t atom) : m_window(window), m_atom(atom) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type only flags an event sent by a client; 0x7f leaves the type.
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            seen = seen || (change->window == m_window && change->atom == m_atom);
        }
        // False passes the event on, so Qt still handles it.
        return false;
    }

    bool seen = false;

private:
    std::uint32_t m_window;
    std::uint32_t m_atom;
};

} // namespace

namespace TrayScreen {

bool Shows(XScreenProbe& screen, const QWidget& window, bool shown, int timeoutMs)
{
    const auto id = static_cast<std::uint32_t>(window.winId());
    return QTest::qWaitFor(
        [&] {
            // The server orders requests only within one connection, so Qt's must be through
            // before the probe asks.
            SyncWithQt();
            return shown ? screen.Viewable(id) : !screen.Mapped(id);
        },
        timeoutMs);
}

bool Settled(XScreenProbe& screen, const QWidget& window, int timeoutMs)
{
    SyncWithQt();
    if (screen.HasWindowManager() && !screen.WindowGetsFramed(timeoutMs))
        return false;
    const auto id = static_cast<std::uint32_t>(window.winId());
    PropertySeen mark(id, screen.Mark(id));
    QCoreApplication::instance()->installNativeEventFilter(&mark);
    const bool seen = QTest::qWaitFor([&] { return mark.seen; }, timeoutMs);
    QCoreApplication::instance()->removeNativeEventFilter(&mark);
    // What the events before the mark told the windows is delivered too.
    QCoreApplication::processEvents();
    return seen;
}

bool DockedIcon(XScreenProbe& screen, const TrayHost& tray, int timeoutMs, XScreenProbe::Point& centre)
{
    std::uint32_t shown = 0;
    const bool docked = QTest::qWaitFor(
        [&] {
            for (std::uint32_t icon : tray.Icons()) {
                // With several icons viewable, the last one to ask wins.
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
