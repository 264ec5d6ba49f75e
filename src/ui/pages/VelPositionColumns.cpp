/*
 * Defines the holdings grid as one constant table of titles, widths and functions for text, colour
 * and sort key. Plain number columns take their functions from the two templates, which read one
 * field of the record; the others use lambdas. Sort keys of number columns use the raw value, not
 * the rounded text.
 */
#include "ui/pages/VelPositionColumns.h"

#include "api/ProfitRatio.h"
#include "api/SecurityCode.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelChangeColors.h"

namespace {

using Record = CounterApi::Position;
using Field = double Record::*;

// The field is a template argument, so each instantiation is an ordinary function that fits the
// table without a capture: Fixed<&Record::cost, 3> formats r.cost with three decimals.
template <Field field, int decimals>
QString Fixed(const Record& r)
{
    return VelCellFormat::Fixed(r.*field, decimals);
}

template <Field field>
KsGridSortKey Value(const Record& r)
{
    return KsGridSortKey::Number(r.*field);
}

// 盈亏比例 is computed by ProfitRatio::Percent for text, colour and sort key alike, so the three
// agree; a change to the ratio belongs there.
constexpr KsGridColumn<Record> kColumns[] = {
    {"代码", Qt::AlignLeft, 96, [](const Record& r) { return QString::fromStdString(r.code); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(QString::fromStdString(r.code)); }},
    {"名称", Qt::AlignLeft, 110, [](const Record& r) { return QString::fromStdString(r.name); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(QString::fromStdString(r.name)); }},
    {"持仓", Qt::AlignRight, 76, Fixed<&Record::qty, 0>, nullptr, Value<&Record::qty>},
    {"可用", Qt::AlignRight, 76, Fixed<&Record::avail, 0>, nullptr, Value<&Record::avail>},
    {"成本价", Qt::AlignRight, 76, Fixed<&Record::cost, 3>, nullptr, Value<&Record::cost>},
    {"现价", Qt::AlignRight, 76,
     [](const Record& r) { return VelCellFormat::Fixed(r.price, SecurityCode::PriceDecimals(r.code)); }, nullptr,
     Value<&Record::price>},
    {"市值", Qt::AlignRight, 100, Fixed<&Record::market_value, 2>, nullptr, Value<&Record::market_value>},
    {"浮动盈亏", Qt::AlignRight, 100, [](const Record& r) { return VelCellFormat::Signed(r.pnl, 2); },
     [](const Record& r) { return VelChangeColors::OfSign(r.pnl, 2); }, Value<&Record::pnl>},
    {"盈亏比例", Qt::AlignRight, 76, [](const Record& r) { return VelCellFormat::SignedPercent(ProfitRatio::Percent(r)); },
     [](const Record& r) { return VelChangeColors::OfSign(ProfitRatio::Percent(r), 2); },
     [](const Record& r) { return KsGridSortKey::Number(ProfitRatio::Percent(r)); }},
};

} // namespace

namespace VelPositionColumns {

std::span<const KsGridColumn<CounterApi::Position>> Table()
{
    return kColumns;
}

} // namespace VelPositionColumns
