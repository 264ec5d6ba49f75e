#pragma once

#include <QList>
#include <QString>

// One column's width in pixels and whether it is hidden. A hidden column
// keeps the width it shows with again.
struct KsGridColumnState {
    int width = 0;
    bool hidden = false;

    bool operator==(const KsGridColumnState&) const = default;
};

// The text a grid keeps its columns in: per column its width, negated when
// the column is hidden, joined by ","; "96,-110,76" is three columns, the
// second hidden.
namespace KsGridColumnLayout {

QString Format(const QList<KsGridColumnState>& columns);

// Reads text over columns: entry i sets column i. An entry that is no width
// from 1 to 10000 pixels (or its negation) leaves its column as it is, and
// entries past the last column are ignored, so a text written for more or
// fewer columns still sets those it can. Column 0 is never hidden.
void Apply(const QString& text, QList<KsGridColumnState>& columns);

}
