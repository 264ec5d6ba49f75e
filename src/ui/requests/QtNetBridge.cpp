#include "ui/requests/QtNetBridge.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

QtNetBridge::QtNetBridge(QObject* parent) : QObject(parent) {}

QtNetBridge& QtNetBridge::Shared()
{
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    // Kept on the application object, so that a test's new application gets
    // a new bridge and no bridge outlives the event loop it delivers to.
    auto* bridge = app->findChild<QtNetBridge*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bridge)
        bridge = new QtNetBridge(app);
    return *bridge;
}

bool QtNetBridge::Request(QObject* receiver, NetRequest request, Handler handler, const std::string& slot)
{
    Q_ASSERT(receiver && receiver->thread() == thread());
    // The worker only moves these values along; the receiver is looked at
    // on this thread alone.
    auto done = [this, receiver = QPointer<QObject>(receiver),
                 handler = std::move(handler)](NetResult result) mutable {
        QMetaObject::invokeMethod(
            this,
            [receiver = std::move(receiver), handler = std::move(handler), result = std::move(result)] {
                if (receiver)
                    handler(result);
            },
            Qt::QueuedConnection);
    };
    return m_worker.Submit(std::move(request), std::move(done), slot);
}
