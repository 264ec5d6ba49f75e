#include "ui/kit/KsGridExport.h"

#include "ui/kit/KsGridCsv.h"
#include "ui/kit/KsStatusBar.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

namespace KsGridExport {

QString DefaultFileName(const QString& title, const QDateTime& now)
{
    return QStringLiteral("%1-%2.csv").arg(title, now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString Save(const QString& path, const QList<QStringList>& rows)
{
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(KsGridCsv::Text(rows)) < 0 || !file.commit())
        return QStringLiteral("导出失败：无法写入 %1").arg(shown);
    const qsizetype count = rows.isEmpty() ? 0 : rows.size() - 1;
    return QStringLiteral("已导出 %1 行到 %2").arg(QString::number(count), shown);
}

void Run(QWidget* parent, const QString& title, const QList<QStringList>& rows)
{
    // A home without a documents folder offers itself: the dialog would
    // otherwise open wherever the program was started from.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("导出 CSV"),
                       QDir(folder).filePath(DefaultFileName(title, QDateTime::currentDateTime())),
                       QStringLiteral("CSV 文件 (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    KsStatusBar::SetCurrentMessage(Save(dialog.selectedFiles().constFirst(), rows));
}

}
