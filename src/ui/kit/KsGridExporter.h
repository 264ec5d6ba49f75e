#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <optional>

#include "ui/kit/KsGridRows.h"

class QFileDialog;
class QWidget;

// 导出 CSV… of one grid. Asks for the file in a save dialog over the grid's
// view, starting at the default name (KsGridExport::DefaultFileName) in the
// user's documents folder, and saves the rows there. The status bar gets
// KsGridExport::Save's text once the file is written; a cancelled dialog
// writes nothing and says nothing.
//
// The rows are taken as the export is chosen and written on a thread of
// the exporter's own, since thousands of them take longer to turn into text
// and write than a frame lasts. An export chosen while an earlier one is
// still being written is written after it, each with the rows of its own
// moment, and the status bar tells each in turn.
class KsGridExporter : public QObject {
    Q_OBJECT
public:
    // view is the grid's; the exporter is its child.
    explicit KsGridExporter(QWidget* view);
    // Waits for the files still being written: a file the user asked for is
    // written whole even when the page goes first.
    ~KsGridExporter() override;

    // Opens the save dialog for rows; the name starts with title.
    void Run(const QString& title, KsGridRows rows);

private:
    void MakeDialog(const QString& file);
    void Write(const QString& path, KsGridRows rows);

    QWidget* m_view;
    // Made on the first export and shown again for the next: closing a file
    // dialog for good writes its settings to disk, which takes a frame.
    QPointer<QFileDialog> m_dialog;
    // The rows of the export whose dialog is open.
    std::optional<KsGridRows> m_rows;
    // One thread, so that exports are written in the order they were asked.
    QThreadPool m_writer;
};
