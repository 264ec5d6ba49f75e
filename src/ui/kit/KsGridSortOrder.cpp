/*
 * Steps a column's sort state and turns its keys into a list of row indices, setting blank rows
 * aside before comparing the rest.
 */
#include "ui/kit/KsGridSortOrder.h"

#include <algorithm>
#include <numeric>

namespace KsGridSortOrder {

KsGridSort Next(KsGridSort sort)
{
    switch (sort) {
    case KsGridSort::None:
        return KsGridSort::Descending;
    case KsGridSort::Descending:
        return KsGridSort::Ascending;
    case KsGridSort::Ascending:
        break;
    }
    return KsGridSort::None;
}

QList<int> Arrange(const std::vector<KsGridSortKey>& keys, KsGridSort sort)
{
    QList<int> order(static_cast<qsizetype>(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    if (sort == KsGridSort::None)
        return order;

    // Compare takes no Blank, so those rows leave the sorted range first. Keys 5, Blank, 9, 5
    // become rows 0, 2, 3, 1, then descending 2, 0, 3, 1.
    const auto filled = std::stable_partition(order.begin(), order.end(), [&](int row) { return !keys[row].IsBlank(); });
    std::stable_sort(order.begin(), filled, [&](int a, int b) {
        const int c = keys[a].Compare(keys[b]);
        return sort == KsGridSort::Descending ? c > 0 : c < 0;
    });
    return order;
}

}
