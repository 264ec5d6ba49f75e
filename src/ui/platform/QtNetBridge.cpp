/*
 * Wraps each handler in a completion for the worker, which posts it back to the bridge's thread;
 * there the receiver and then the base are checked, just before the handler runs.
 */
#include "ui/platform/QtNetBridge.h"

#include <QMetaObject>
#include <QThread>

QtNetBridge::QtNetBridge(QObject* parent) : QObject(parent) {}

bool QtNetBridge::Request(QObject* receiver, NetRequest request, Handler handler, const std::string& slot,
                          BaseTag tag)
{
    Q_ASSERT(receiver && receiver->thread() == thread());
    // The worker only moves these values along; the receiver is looked at
    // on this thread alone.
    auto done = [this, receiver = QPointer<QObject>(receiver), handler = std::move(handler),
                 tag = std::move(tag)](NetResult result) mutable {
        QMetaObject::invokeMethod(
            this,
            [receiver = std::move(receiver), handler = std::move(handler), tag = std::move(tag),
             result = std::move(result)] {
                if (!receiver)
                    return;
                // Compared at delivery: a reply asked of base A is dropped if currentBase() gives
                // B by then. An empty currentBase skips the test.
                if (tag.currentBase && tag.currentBase() != tag.base)
                    return;
                handler(result);
            },
            Qt::QueuedConnection);
    };
    return m_worker.Submit(std::move(request), std::move(done), slot);
}
