/*
 * Turns the texts of one column into the order in which its rows are shown. Arrange starts from
 * the rows' own indices, moves blank cells to the end, then sorts the rest by number if they all
 * parse, else by text. Nothing is kept between calls.
 */
#include "ui/kit/KsGridSortOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// What the grid shows for a value that is not there.
bool IsBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("--");
}

// A cell as the pages format numbers: an optional sign, a plus included,
// and an optional percent sign after it.
std::optional<double> Number(const QString& text)
{
    // "+1.25%" loses its percent sign, then its plus, and is read as 1.25, so it compares equal to
    // "1.25".
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1Char('%')))
        digits.chop(1);
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // NaN would leave the sort without an order.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}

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

QList<int> Arrange(const QStringList& cells, KsGridSort sort)
{
    QList<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    if (sort == KsGridSort::None)
        return order;

    // The sort below stops at filled, which keeps the blank rows last in either direction.
    const auto filled = std::stable_partition(order.begin(), order.end(), [&](int row) { return !IsBlank(cells[row]); });

    std::vector<double> numbers(cells.size(), 0.0);
    bool numeric = true;
    // One cell that is no number makes the whole column compare as text, so the loop can stop
    // there. numbers is indexed by row, not by place in order.
    for (auto it = order.begin(); it != filled && numeric; ++it) {
        const std::optional<double> number = Number(cells[*it]);
        numeric = number.has_value();
        numbers[*it] = number.value_or(0.0);
    }

    const auto compare = [&](int a, int b) {
        if (numeric)
            return numbers[a] < numbers[b] ? -1 : (numbers[b] < numbers[a] ? 1 : 0);
        return QString::compare(cells[a], cells[b]);
    };
    std::stable_sort(order.begin(), filled, [&](int a, int b) {
        const int c = compare(a, b);
        // Descending turns the test round rather than reversing the result, which would also
        // reverse equal rows.
        return sort == KsGridSort::Descending ? c > 0 : c < 0;
    });
    return order;
}

}
