/*
 * Joins rows of cell texts into UTF-8 CSV bytes, quoting through Field only the cells that need
 * it.
 */
#include "ui/kit/KsGridCsv.h"

namespace {

// The cell 5" pipe comes out as "5"" pipe", while 5 pipe stays as it is.
QString Field(const QString& text)
{
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

}

namespace KsGridCsv {

QByteArray Text(const QList<QStringList>& rows)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& text : row)
            fields << Field(text);
        bytes += fields.join(QLatin1Char(',')).toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

}
