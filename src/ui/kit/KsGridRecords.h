#pragma once

#include <QString>
#include <Qt>

#include <memory>

#include "ui/kit/KsGridSortKey.h"
#include "ui/kit/KsRiseFall.h"

// What a KsGridCtrl shows: a page's records, one row each, and the columns
// that say what of a record each cell shows. Records count from 0 in the
// page's own order; a grid asks for the cells it paints and sorts by the
// keys, and keeps no copy of any of them. An export works on a Copy.
class KsGridRecords {
public:
    virtual ~KsGridRecords() = default;

    virtual int Count() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Heading(int column) const = 0;
    // Qt::AlignLeft or Qt::AlignRight.
    virtual Qt::Alignment Alignment(int column) const = 0;
    // The width in pixels the column starts with.
    virtual int Width(int column) const = 0;
    virtual QString Text(int record, int column) const = 0;
    virtual KsRiseFall::Trend Trend(int record, int column) const = 0;
    virtual KsGridSortKey SortKey(int record, int column) const = 0;

    // The records as they are now, in a copy that refers to nothing of the
    // page: it keeps its texts while the page changes its own records, and
    // may be read on another thread.
    virtual std::unique_ptr<KsGridRecords> Copy() const = 0;
};
