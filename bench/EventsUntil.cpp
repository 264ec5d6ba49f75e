#include "EventsUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

bool EventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    // Wakes the wait now and then, so the deadline holds when nothing else
    // happens.
    QTimer wake;
    wake.start(5);
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}
