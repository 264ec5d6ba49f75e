#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDateTime;
class QWidget;

// Saving a grid as a CSV file. Rows are what the grid shows, its header
// row first.
namespace KsGridExport {

// "<title>-YYYYMMDD-HHMMSS.csv" at now, e.g. "自选行情-20261220-153000.csv".
QString DefaultFileName(const QString& title, const QDateTime& now);

// Writes rows to path as CSV, replacing the file whole or not at all.
// Returns what the status bar says: "已导出 N 行到 <path>" (N without the
// header row), or why nothing was written.
QString Save(const QString& path, const QList<QStringList>& rows);

// Asks for the file in a save dialog over parent, starting at the default
// name in the user's documents folder, and saves there. The status bar
// gets Save's text; a cancelled dialog writes nothing and says nothing.
void Run(QWidget* parent, const QString& title, const QList<QStringList>& rows);

}
