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
    return Request(receiver, std::move(request), nullptr,
                   [handler = std::move(handler)](NetResult& result, std::any&) { handler(result); }, slot);
}

bool QtNetBridge::Request(QObject* receiver, NetRequest request, Reader read, ReadHandler handler,
                          const std::string& slot)
{
    Q_ASSERT(receiver && receiver->thread() == thread());
    // The worker only moves these values along; the receiver is looked at
    // on this thread alone.
    auto done = [this, receiver = QPointer<QObject>(receiver), read = std::move(read),
                 handler = std::move(handler)](NetResult result) mutable {
        std::any readValue = read ? read(result) : std::any();
        QMetaObject::invokeMethod(
            this,
            [receiver = std::move(receiver), handler = std::move(handler), result = std::move(result),
             readValue = std::move(readValue)]() mutable {
                if (receiver)
                    handler(result, readValue);
            },
            Qt::QueuedConnection);
    };
    return m_worker.Submit(std::move(request), std::move(done), slot);
}
