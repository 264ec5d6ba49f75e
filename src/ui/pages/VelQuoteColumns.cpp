#include "ui/pages/VelQuoteColumns.h"

#include "api/SecurityCode.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelChangeColors.h"

namespace {

using Record = VelQuoteRecord;
using Item = EngineApi::QuoteItem;
using Trend = KsRiseFall::Trend;
using Field = double Item::*;

// Funds trade on a 0.001 grid, so their prices would lose a digit to the
// two decimals of shares.
int Decimals(const Record& r)
{
    return SecurityCode::PriceDecimals(r.item.code);
}

template <Field field>
QString Price(const Record& r)
{
    return r.quoted ? VelCellFormat::Fixed(r.item.*field, Decimals(r)) : QString();
}

template <Field field>
KsGridSortKey Value(const Record& r)
{
    return r.quoted ? KsGridSortKey::Number(r.item.*field) : KsGridSortKey::Blank();
}

template <Field field>
Trend AgainstClose(const Record& r)
{
    return r.quoted ? VelChangeColors::Against(r.item.*field, r.item.pre_close, Decimals(r)) : Trend::Flat;
}

Trend OfChange(const Record& r)
{
    return r.quoted ? VelChangeColors::OfSign(r.item.change, Decimals(r)) : Trend::Flat;
}

// A spread needs both sides of the book. At a daily limit one side is
// empty and comes as 0 (or not at all), and ask minus bid would then be
// the price itself, negated or not.
bool BothSides(const Record& r)
{
    return r.item.bid1 > 0 && r.item.ask1 > 0;
}

constexpr KsGridColumn<Record> kColumns[] = {
    {"代码", Qt::AlignLeft, 96, [](const Record& r) { return QString::fromStdString(r.code); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(QString::fromStdString(r.code)); }},
    // An engine that sends no name leaves the column empty.
    {"名称", Qt::AlignLeft, 110, [](const Record& r) { return QString::fromStdString(r.item.name); }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(QString::fromStdString(r.item.name)); }},
    {"现价", Qt::AlignRight, 76, Price<&Item::last>, OfChange, Value<&Item::last>},
    {"涨跌幅", Qt::AlignRight, 80,
     [](const Record& r) { return r.quoted ? VelCellFormat::SignedPercent(r.item.change_pct) : QString(); }, OfChange,
     Value<&Item::change_pct>},
    {"涨跌", Qt::AlignRight, 72,
     [](const Record& r) { return r.quoted ? VelCellFormat::Signed(r.item.change, Decimals(r)) : QString(); },
     OfChange, Value<&Item::change>},
    {"今开", Qt::AlignRight, 72, Price<&Item::open>, AgainstClose<&Item::open>, Value<&Item::open>},
    {"最高", Qt::AlignRight, 72, Price<&Item::high>, AgainstClose<&Item::high>, Value<&Item::high>},
    {"最低", Qt::AlignRight, 72, Price<&Item::low>, AgainstClose<&Item::low>, Value<&Item::low>},
    {"昨收", Qt::AlignRight, 72, Price<&Item::pre_close>, nullptr, Value<&Item::pre_close>},
    {"总手", Qt::AlignRight, 86,
     [](const Record& r) { return r.quoted ? VelCellFormat::Fixed(r.item.volume, 0) : QString(); }, nullptr,
     Value<&Item::volume>},
    {"买一", Qt::AlignRight, 72, Price<&Item::bid1>, AgainstClose<&Item::bid1>, Value<&Item::bid1>},
    {"卖一", Qt::AlignRight, 72, Price<&Item::ask1>, AgainstClose<&Item::ask1>, Value<&Item::ask1>},
    {"买卖价差", Qt::AlignRight, 78,
     [](const Record& r) {
         if (!r.quoted)
             return QString();
         return BothSides(r) ? VelCellFormat::Fixed(r.item.ask1 - r.item.bid1, Decimals(r)) : QStringLiteral("--");
     },
     nullptr,
     [](const Record& r) {
         return r.quoted && BothSides(r) ? KsGridSortKey::Number(r.item.ask1 - r.item.bid1) : KsGridSortKey::Blank();
     }},
    {"更新", Qt::AlignLeft, 72, [](const Record& r) { return r.time; }, nullptr,
     [](const Record& r) { return KsGridSortKey::Text(r.time); }},
};

} // namespace

namespace VelQuoteColumns {

std::span<const KsGridColumn<VelQuoteRecord>> Table()
{
    return kColumns;
}

} // namespace VelQuoteColumns
