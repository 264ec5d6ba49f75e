/*
 * Lets the first top-level paint go through and asks for the exit from a zero timer, which fires
 * only after it.
 */
#include "ui/windows/QuitAfterFirstWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

bool QuitAfterFirstWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        m_done = true;
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    return false;
}
