/*
 * Names an export after its title and time, and writes the rows through a QSaveFile, which
 * replaces the target only at commit.
 */
#include "ui/kit/KsGridExport.h"

#include "ui/kit/KsGridCsv.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace KsGridExport {

QString DefaultFileName(const QString& title, const QDateTime& now)
{
    return QStringLiteral("%1-%2.csv").arg(title, now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString Save(const QString& path, const QList<QStringList>& rows)
{
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    // An early return destroys the uncommitted file, and what stood at path stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(KsGridCsv::Text(rows)) < 0 || !file.commit())
        return QStringLiteral("导出失败：无法写入 %1").arg(shown);
    const qsizetype count = rows.isEmpty() ? 0 : rows.size() - 1;
    // One arg call fills both places, so a "%1" within the path stays as it is.
    return QStringLiteral("已导出 %1 行到 %2").arg(QString::number(count), shown);
}

}
