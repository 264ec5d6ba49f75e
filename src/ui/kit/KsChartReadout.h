#pragma once

#include <QString>

#include <vector>

#include "ui/kit/KsChartSeries.h"

// The texts of a chart's two bands: the readout of one bar (date or time,
// prices, change, volume, and how many bars were left out) and the legend
// of the lines. Each piece carries the tone it is drawn in; the painter
// turns tones into the theme's colours.
namespace KsChartReadout {

enum class Tone { Plain, Muted, Rise, Fall, Average5, Average10, Average20, PriceLine, AverageLine };

struct Piece {
    QString text;
    Tone tone = Tone::Plain;
};

// K-line: label, 开 高 低 收, 涨跌 and 涨幅 against the bar before (-- for
// the first bar), 量. Intraday: time, 价格, 均价, 涨跌 and 涨幅 against the
// previous close, 量. Then "略去无效数据 N 条" when bars were left out.
// Nothing for an index outside the series.
std::vector<Piece> Readout(const KsChartSeries& series, int index);
// K-line: MA5, MA10, MA20 at index (-- where an average has too few bars).
// Intraday: 价格, 均价 and 昨收.
std::vector<Piece> Legend(const KsChartSeries& series, int index);
// The pieces' texts joined by two spaces.
QString Joined(const std::vector<Piece>& pieces);

// "%.<decimals>f"; "%+.<decimals>f"; "%+.2f%%".
QString Price(double value, int decimals);
QString Signed(double value, int decimals);
QString SignedPercent(double value);
// Lots (手), or yuan: "%.0f" below ten thousand, then "%.2f万" and "%.2f亿".
QString Volume(double lots);

}
