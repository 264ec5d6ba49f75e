#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace KsGridCsv {

// rows as the bytes of a CSV file that spreadsheet programs read as they
// are, Chinese included: UTF-8 after a byte-order mark, every row ended by
// CR LF, a field in double quotes when it holds a comma, a double quote, CR
// or LF, with its double quotes doubled.
QByteArray Text(const QList<QStringList>& rows);

}
