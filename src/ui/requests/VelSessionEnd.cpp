#include "ui/requests/VelSessionEnd.h"

#include <QCoreApplication>

VelSessionEnd& VelSessionEnd::Shared()
{
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    // Kept on the application object, like the network bridge, so that a
    // test's new application gets a new one.
    auto* shared = app->findChild<VelSessionEnd*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shared)
        shared = new VelSessionEnd(app);
    return *shared;
}
