#pragma once

#include <QString>
#include <Qt>

#include "ui/kit/KsGridSortKey.h"
#include "ui/kit/KsRiseFall.h"

// One column of a grid over records of type Record, as a page's column
// table lists it: the heading (UTF-8), the alignment of its cells, the
// width it starts with, and what it shows of a record, which way that
// moved (null: always flat) and what it sorts by.
template <typename Record>
struct KsGridColumn {
    const char* heading;
    Qt::Alignment alignment;
    int width;
    QString (*text)(const Record&);
    KsRiseFall::Trend (*trend)(const Record&);
    KsGridSortKey (*sortKey)(const Record&);
};
