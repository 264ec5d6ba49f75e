#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDateTime;

// Saving a grid as a CSV file (KsGridExporter asks where). Rows are what
// the grid shows, its header row first.
namespace KsGridExport {

// "<title>-YYYYMMDD-HHMMSS.csv" at now, e.g. "自选行情-20261220-153000.csv".
QString DefaultFileName(const QString& title, const QDateTime& now);

// Writes rows to path as CSV, replacing the file whole or not at all.
// Returns what the status bar says: "已导出 N 行到 <path>" (N without the
// header row), or why nothing was written. Touches nothing but the file,
// so it may run on any thread.
QString Save(const QString& path, const QList<QStringList>& rows);

}
