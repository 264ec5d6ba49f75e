/*
 * Defines the order history grid as one constant table, in which each row ties a title, alignment
 * and width to functions that take a record and give the cell's text, its trend colour and its
 * sort key. Text and sort key are separate so that formatted numbers still sort by value. The
 * helpers above the table hold rules that several functions share, such as when an average price
 * exists.
 */
#include "ui/pages/VelOrderColumns.h"

#include "api/SecurityCode.h"
#include "ui/pages/VelCellFormat.h"

namespace {

using Record = CounterApi::OrderRecord;

// A fund trades on the 0.001 grid; its prices keep that digit.
int Decimals(const Record& r)
{
    return SecurityCode::PriceDecimals(r.code);
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Used by both the text and the sort key of 成交均价, so a cell left empty also sorts as blank and not
// as a price of 0.
bool AvgPriceShown(const Record& r)
{
    return r.has_fills && r.filled_qty > 0;
}

// The quantity is shown as the counter wrote it; it sorts as the number it
// reads as, or as its text when it is none.
KsGridSortKey QtyKey(const Record& r)
{
    // "200" and "1000" sort as numbers, where text order would put "1000" first. An empty text or
    // one with separators, such as "1,000", does not convert and sorts as text.
    bool ok = false;
    const double qty = Text(r.qty).toDouble(&ok);
    return ok ? KsGridSortKey::Number(qty) : KsGridSortKey::Text(Text(r.qty));
}

// The order of rows is the column index: kFilledQty (8) and kAvgPrice (9) in the header must keep
// pointing at the last two, so a column inserted before them moves both constants. A nullptr in
// the fifth place means the column has no trend of its own.
constexpr KsGridColumn<Record> kColumns[] = {
    {"委托时间", Qt::AlignLeft, 140, [](const Record& r) { return Text(r.time); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(Text(r.time)); }},
    {"代码", Qt::AlignLeft, 96, [](const Record& r) { return Text(r.code); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(Text(r.code)); }},
    {"方向", Qt::AlignLeft, 60, VelOrderColumns::SideText,
     [](const Record& r) { return r.IsSell() ? KsRiseFall::Trend::Falling : KsRiseFall::Trend::Rising; },
     [](const Record& r) { return KsGridSortKey::Text(VelOrderColumns::SideText(r)); }},
    {"价格类型", Qt::AlignLeft, 72,
     [](const Record& r) { return r.IsMarket() ? QStringLiteral("市价") : QStringLiteral("限价"); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(r.IsMarket() ? QStringLiteral("市价") : QStringLiteral("限价")); }},
    {"委托价", Qt::AlignRight, 80, [](const Record& r) { return VelCellFormat::Fixed(r.price, Decimals(r)); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Number(r.price); }},
    {"数量", Qt::AlignRight, 76, [](const Record& r) { return Text(r.qty); }, nullptr, QtyKey},
    {"金额", Qt::AlignRight, 100, [](const Record& r) { return VelCellFormat::Fixed(r.amount, 2); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Number(r.amount); }},
    {"状态", Qt::AlignLeft, 80, [](const Record& r) { return Text(r.status); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(Text(r.status)); }},
    {"成交数量", Qt::AlignRight, 76,
     [](const Record& r) { return r.has_fills ? VelCellFormat::Fixed(r.filled_qty, 0) : QString(); }, nullptr,
     [](const Record& r) { return r.has_fills ? KsGridSortKey::Number(r.filled_qty) : KsGridSortKey::Blank(); }},
    {"成交均价", Qt::AlignRight, 80,
     [](const Record& r) { return AvgPriceShown(r) ? VelCellFormat::Fixed(r.avg_price, Decimals(r)) : QString(); },
     nullptr,
     [](const Record& r) { return AvgPriceShown(r) ? KsGridSortKey::Number(r.avg_price) : KsGridSortKey::Blank(); }},
};

} // namespace

namespace VelOrderColumns {

// The span points into a table with static storage, so it stays valid after the call.
std::span<const KsGridColumn<CounterApi::OrderRecord>> Table()
{
    return kColumns;
}

QString SideText(const CounterApi::OrderRecord& order)
{
    return order.IsSell() ? QStringLiteral("卖出") : QStringLiteral("买入");
}

} // namespace VelOrderColumns
