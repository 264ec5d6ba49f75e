#include "ui/kit/KsGridExporter.h"

#include "ui/kit/KsGridExport.h"
#include "ui/kit/KsStatusBar.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMetaObject>
#include <QStandardPaths>

KsGridExporter::KsGridExporter(QWidget* view) : QObject(view), m_view(view)
{
    m_writer.setMaxThreadCount(1);
}

KsGridExporter::~KsGridExporter()
{
    // What a job posted to this object after the wait goes with it.
    m_writer.waitForDone();
}

void KsGridExporter::Run(const QString& title, KsGridRows rows)
{
    m_rows = std::move(rows);
    // A home without a documents folder offers itself: the dialog would
    // otherwise open wherever the program was started from.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString file = QDir(folder).filePath(KsGridExport::DefaultFileName(title, QDateTime::currentDateTime()));
    if (m_dialog)
        m_dialog->selectFile(file);
    else
        MakeDialog(file);
    m_dialog->show();
}

void KsGridExporter::MakeDialog(const QString& file)
{
    m_dialog = new QFileDialog(m_view, QStringLiteral("导出 CSV"), file, QStringLiteral("CSV 文件 (*.csv)"));
    m_dialog->setAcceptMode(QFileDialog::AcceptSave);
    m_dialog->setFileMode(QFileDialog::AnyFile);
    m_dialog->setDefaultSuffix(QStringLiteral("csv"));
    // Shown without a loop of its own, yet keeping the rest of the
    // application waiting for the answer, as a dialog run by exec would.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    connect(m_dialog, &QDialog::accepted, this, [this] {
        const QStringList files = m_dialog->selectedFiles();
        if (!files.isEmpty() && m_rows)
            Write(files.constFirst(), std::move(*m_rows));
        m_rows.reset();
    });
    connect(m_dialog, &QDialog::rejected, this, [this] { m_rows.reset(); });
}

void KsGridExporter::Write(const QString& path, KsGridRows rows)
{
    m_writer.start([this, path, rows = std::move(rows)] {
        const QString said = KsGridExport::Save(path, rows.Texts());
        QMetaObject::invokeMethod(this, [said] { KsStatusBar::SetCurrentMessage(said); }, Qt::QueuedConnection);
    });
}
