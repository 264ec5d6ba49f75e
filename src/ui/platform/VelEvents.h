#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// The messages the windows exchange, as Qt event types with the numbers the
// windows have always used. A receiver handles them in its event().
inline constexpr QEvent::Type WM_NAV_SELECT = static_cast<QEvent::Type>(0x540);     // posted, wParam = section index
inline constexpr QEvent::Type WM_TRAY_NOTIFY = static_cast<QEvent::Type>(0x8066);   // lParam = mouse event

// One window message: its type plus the two parameters.
class VelEvent : public QEvent {
public:
    VelEvent(QEvent::Type message, quintptr wParam = 0, qintptr lParam = 0)
        : QEvent(message), m_wParam(wParam), m_lParam(lParam) {}

    quintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }

    // Queued: delivered later by the event loop.
    static void Post(QObject* receiver, QEvent::Type message, quintptr wParam = 0, qintptr lParam = 0)
    {
        QCoreApplication::postEvent(receiver, new VelEvent(message, wParam, lParam));
    }

    // Synchronous: returns once the receiver has handled it; true when it did.
    static bool Send(QObject* receiver, QEvent::Type message, quintptr wParam = 0, qintptr lParam = 0)
    {
        VelEvent event(message, wParam, lParam);
        return QCoreApplication::sendEvent(receiver, &event);
    }

private:
    quintptr m_wParam;
    qintptr m_lParam;
};
