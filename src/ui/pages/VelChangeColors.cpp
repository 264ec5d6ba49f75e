#include "ui/pages/VelChangeColors.h"

#include "api/SecurityCode.h"
#include "net/CNumber.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelPositionPage.h"

namespace {

using Trend = KsRiseFall::Trend;

// The value as a cell prints it, read back: two values compare the way
// their texts do, a change that prints as "+0.00" or "-0.00" is no change,
// and a value exactly half-way between two digits is rounded as printf
// rounds it.
double Shown(double value, int decimals)
{
    return CNumber::Rounded(value, decimals);
}

// a against b; Flat when equal or when either is not a number.
Trend Compare(double a, double b)
{
    if (a > b)
        return Trend::Rising;
    if (a < b)
        return Trend::Falling;
    return Trend::Flat;
}

} // namespace

KsRiseFall::Scheme VelChangeColors::FromIni(const std::string& text)
{
    if (text == IniKeys::kChangeColorsRedUp)
        return KsRiseFall::Scheme::RedRising;
    if (text == IniKeys::kChangeColorsGreenUp)
        return KsRiseFall::Scheme::GreenRising;
    return KsRiseFall::Scheme::Plain;
}

const char* VelChangeColors::IniText(KsRiseFall::Scheme scheme)
{
    switch (scheme) {
    case KsRiseFall::Scheme::RedRising:
        return IniKeys::kChangeColorsRedUp;
    case KsRiseFall::Scheme::GreenRising:
        return IniKeys::kChangeColorsGreenUp;
    case KsRiseFall::Scheme::Plain:
        break;
    }
    return IniKeys::kChangeColorsNone;
}

void VelChangeColors::LoadFromIni()
{
    KsRiseFall::SetScheme(FromIni(ConfigStore::Instance().GetString(
        IniKeys::kSessionSection, IniKeys::kChangeColors, IniKeys::kChangeColorsDefault)));
}

QList<Trend> VelChangeColors::QuoteTrends(const EngineApi::QuoteItem& item)
{
    const int d = SecurityCode::PriceDecimals(item.code);
    const Trend change = OfSign(item.change, d);
    auto againstClose = [&](double price) { return Against(price, item.pre_close, d); };
    return {
        change,                    // 现价
        change,                    // 涨跌幅
        change,                    // 涨跌
        againstClose(item.open),   // 今开
        againstClose(item.high),   // 最高
        againstClose(item.low),    // 最低
        Trend::Flat,               // 昨收
        Trend::Flat,               // 总手
        againstClose(item.bid1),   // 买一
        againstClose(item.ask1),   // 卖一
        Trend::Flat,               // 买卖价差
        Trend::Flat,               // 更新
    };
}

QList<Trend> VelChangeColors::PositionTrends(const CounterApi::Position& position)
{
    QList<Trend> trends(7, Trend::Flat);
    trends.append(OfSign(position.pnl, 2));                                 // 浮动盈亏
    trends.append(OfSign(CVelPositionPage::ProfitRatio(position), 2));      // 盈亏比例
    return trends;
}

void VelChangeColors::MarkRow(KsGridCtrl& grid, int row, int firstColumn, const QList<Trend>& trends)
{
    for (int i = 0; i < trends.size(); ++i)
        grid.SetCellTrend(row, firstColumn + i, trends[i]);
}

Trend VelChangeColors::OfSign(double value, int decimals)
{
    return Compare(Shown(value, decimals), 0);
}

Trend VelChangeColors::Against(double price, double reference, int decimals)
{
    if (!(price > 0) || !(reference > 0))
        return Trend::Flat;
    return Compare(Shown(price, decimals), Shown(reference, decimals));
}
