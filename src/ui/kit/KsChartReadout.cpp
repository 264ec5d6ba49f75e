/*
 * Turns one bar of a series into short texts, each paired with a tone, for the two bands above a
 * chart. Readout and Legend choose the pieces by the kind of series and return none for an index
 * outside it, so callers need no check of their own. All numbers go through Price, which Signed,
 * SignedPercent and Volume build on, so their rounding is the same everywhere.
 */
#include "ui/kit/KsChartReadout.h"

#include <QStringList>

#include <cmath>

#include "net/CNumber.h"

namespace KsChartReadout {

namespace {

// Read with the same position as KsChartSeries::kAveragePeriods, so the two must keep the same
// order and length.
constexpr Tone kAverageTones[] = {Tone::Average5, Tone::Average10, Tone::Average20};

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// No change counts as a rise, in line with the plus sign that Signed gives to zero.
Tone ToneOf(double change)
{
    return change >= 0 ? Tone::Rise : Tone::Fall;
}

// 涨跌 and 涨幅 of now against before; -- when there is nothing before.
void AppendChange(std::vector<Piece>& pieces, double now, double before, int decimals)
{
    // Written as a negation so that NaN is caught along with zero and negative values, none of
    // which can be divided by here.
    if (!(before > 0)) {
        pieces.push_back({Text("涨跌 --"), Tone::Plain});
        pieces.push_back({Text("涨幅 --"), Tone::Plain});
        return;
    }
    // A close of 10.50 against 10.00 gives +0.50 and +5.00%; both pieces take their tone from the
    // unrounded difference.
    const double change = now - before;
    pieces.push_back({Text("涨跌 ") + Signed(change, decimals), ToneOf(change)});
    pieces.push_back({Text("涨幅 ") + SignedPercent(change / before * 100), ToneOf(change)});
}

} // namespace

std::vector<Piece> Readout(const KsChartSeries& series, int index)
{
    std::vector<Piece> pieces;
    if (index < 0 || index >= series.Size())
        return pieces;
    const KsChartBar& bar = series.Bar(index);
    const int decimals = series.Decimals();
    pieces.push_back({bar.label, Tone::Plain});
    if (series.GetKind() == KsChartSeries::Kind::Intraday) {
        pieces.push_back({Text("价格 ") + Price(bar.close, decimals), Tone::Plain});
        pieces.push_back({Text("均价 ") + Price(bar.avg, decimals), Tone::Plain});
        AppendChange(pieces, bar.close, series.PreClose(), decimals);
    } else {
        pieces.push_back({Text("开 ") + Price(bar.open, decimals), Tone::Plain});
        pieces.push_back({Text("高 ") + Price(bar.high, decimals), Tone::Plain});
        pieces.push_back({Text("低 ") + Price(bar.low, decimals), Tone::Plain});
        pieces.push_back({Text("收 ") + Price(bar.close, decimals), Tone::Plain});
        // The first bar has none before it, and the 0 passed instead makes AppendChange write
        // dashes.
        AppendChange(pieces, bar.close, index > 0 ? series.Bar(index - 1).close : 0, decimals);
    }
    pieces.push_back({Text("量 ") + Volume(bar.volume), Tone::Plain});
    // The count is for the whole series, so it is the same whichever bar is shown.
    if (series.Gaps() > 0)
        pieces.push_back({Text("略去无效数据 %1 条").arg(series.Gaps()), Tone::Muted});
    return pieces;
}

std::vector<Piece> Legend(const KsChartSeries& series, int index)
{
    std::vector<Piece> pieces;
    if (index < 0 || index >= series.Size())
        return pieces;
    const int decimals = series.Decimals();
    if (series.GetKind() == KsChartSeries::Kind::Intraday) {
        const KsChartBar& point = series.Bar(index);
        pieces.push_back({Text("价格 ") + Price(point.close, decimals), Tone::PriceLine});
        pieces.push_back({Text("均价 ") + Price(point.avg, decimals), Tone::AverageLine});
        pieces.push_back({Text("昨收 ") + Price(series.PreClose(), decimals), Tone::Muted});
        return pieces;
    }
    for (size_t which = 0; which < KsChartSeries::kAveragePeriods.size(); ++which) {
        // An average is NaN until enough bars exist, so its name stays in the legend with dashes
        // and the entries keep their order.
        const double value = series.Average(static_cast<int>(which), index);
        const QString name = QStringLiteral("MA%1 ").arg(KsChartSeries::kAveragePeriods[which]);
        pieces.push_back({name + (std::isnan(value) ? QStringLiteral("--") : Price(value, decimals)),
                          kAverageTones[which]});
    }
    return pieces;
}

QString Joined(const std::vector<Piece>& pieces)
{
    QStringList texts;
    for (const Piece& piece : pieces)
        texts << piece.text;
    return texts.join(QStringLiteral("  "));
}

QString Price(double value, int decimals)
{
    return QString::fromStdString(CNumber::Fixed(value, decimals));
}

QString Signed(double value, int decimals)
{
    const QString text = Price(value, decimals);
    // A negative number brings its own minus sign, so only the plus is added; zero becomes +0.00.
    return std::signbit(value) ? text : QLatin1Char('+') + text;
}

QString SignedPercent(double value)
{
    return Signed(value, 2) + QLatin1Char('%');
}

// The larger unit is tested first, as such a volume passes the second test too. 12345 lots become
// 1.23万. The unit is chosen before rounding, so 99999999 lots read 10000.00万, not 1.00亿.
QString Volume(double lots)
{
    if (lots >= 1e8)
        return Price(lots / 1e8, 2) + Text("亿");
    if (lots >= 1e4)
        return Price(lots / 1e4, 2) + Text("万");
    return Price(lots, 0);
}

}
