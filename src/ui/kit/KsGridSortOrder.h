#pragma once

#include <QList>

#include <vector>

#include "ui/kit/KsGridSortKey.h"

// How a sortable grid orders its rows by the column it is sorted by: by
// the rows' own order (None), largest first, or smallest first. A click on
// a heading goes from one to the next.
enum class KsGridSort { None, Descending, Ascending };

namespace KsGridSortOrder {

// The state after one more click on the same heading: None, Descending,
// Ascending, None again.
KsGridSort Next(KsGridSort sort);

// The order in which rows are shown when sorted by a column, as the rows'
// own indices: keys[i] is row i's key in that column. Blank keys come last
// in either direction. Rows that compare equal keep their own order, and
// None gives the rows' own order.
QList<int> Arrange(const std::vector<KsGridSortKey>& keys, KsGridSort sort);

}
