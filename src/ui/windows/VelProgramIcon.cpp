#include "ui/windows/VelProgramIcon.h"

#include "ui/windows/VelLazyIconEngine.h"

#include <QFile>
#include <QString>

// The resources live in a static library, so nothing pulls them into the
// program unless they are registered by name.
static void RegisterIconResources()
{
    Q_INIT_RESOURCE(velmora);
}

QIcon VelProgramIcon()
{
    RegisterIconResources();
    QList<VelLazyIconEngine::File> files;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/velmora-%1.png").arg(size);
        if (QFile::exists(file))
            files.append({file, QSize(size, size)});
    }
    return files.isEmpty() ? QIcon() : QIcon(new VelLazyIconEngine(files));
}
