/*
 * Turns column widths and hidden flags into a line of signed numbers and back.
 */
#include "ui/kit/KsGridColumnLayout.h"

#include <QStringList>

#include <cstdlib>

namespace {

constexpr int kMaxWidth = 10000;

}

namespace KsGridColumnLayout {

QString Format(const QList<KsGridColumnState>& columns)
{
    QStringList entries;
    for (const KsGridColumnState& column : columns)
        entries << QString::number(column.hidden ? -column.width : column.width);
    return entries.join(QLatin1Char(','));
}

void Apply(const QString& text, QList<KsGridColumnState>& columns)
{
    const QStringList entries = text.split(QLatin1Char(','));
    for (int i = 0; i < entries.size() && i < columns.size(); ++i) {
        bool ok = false;
        const int value = entries[i].trimmed().toInt(&ok);
        if (!ok || value == 0 || std::abs(value) > kMaxWidth)
            continue;
        columns[i].width = std::abs(value);
        // The width is taken even where hiding is refused: "-110" in entry 1 gives a hidden column
        // of 110, "-96" in entry 0 a visible one of 96.
        columns[i].hidden = value < 0 && i > 0;
    }
}

}
