/*
 * Runs one pass of the event loop with a temporary filter on the application that swallows input
 * and lets the rest through.
 */
#include "ui/platform/VelInputDiscarder.h"

#include <QCoreApplication>
#include <QEvent>

void VelInputDiscarder::DiscardPendingInput()
{
    VelInputDiscarder discarder;
    QCoreApplication::instance()->installEventFilter(&discarder);
    // Hands out the waiting events, so the filter has to be in place before.
    QCoreApplication::processEvents();
    // Taken off at once, so that input arriving later is handled normally.
    QCoreApplication::instance()->removeEventFilter(&discarder);
}

bool VelInputDiscarder::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}
