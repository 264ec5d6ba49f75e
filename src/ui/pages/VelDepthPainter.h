#pragma once

#include <QRect>
#include <QString>

#include <array>

#include "ui/kit/KsRiseFall.h"

class QFont;
class QPainter;

// What the depth panel shows at one moment, as texts: ten levels from 卖五
// down to 卖一, then 买一 down to 买五, each with its price and its volume in
// 手; under them the day's limits and, when there is an account, two lines
// about its money.
struct VelDepthView {
    static constexpr int kRows = 10;

    std::array<QString, kRows> prices; // "--" for an empty level
    std::array<QString, kRows> lots;
    // Each level's price against 昨收, as shown with the code's decimals.
    std::array<KsRiseFall::Trend, kRows> trends{};
    QString limitUp;   // "--" while unknown
    QString limitDown;
    QString cashLine;     // "可用资金 …"; empty without a counter login
    QString capacityLine; // "可买 … 股" or "可卖 … 股"; empty likewise
    int hovered = -1;     // the row under the pointer, -1 for none
};

namespace VelDepthPainter {

// The panel's height for all its lines.
int Height();
// The height of the levels and the limit line alone, for a panel that
// never shows the account lines.
int BookHeight();

// Row 0..kRows-1 of the levels within the panel's rectangle.
QRect RowRect(const QRect& rect, int row);
// The line of 可买 or 可卖 within the panel's rectangle.
QRect CapacityRect(const QRect& rect);
// The level row at point, or -1.
int RowAt(const QRect& rect, const QPoint& point);

// Paints the whole of rect: the page background, the level names in
// TextSecondary with their prices and 手 in Text, a Border line between the
// two sides, a hovered row in ButtonHoverBackground, then the limit line and
// the account lines. With a colour scheme chosen (红涨绿跌 or 绿涨红跌) a
// price above or below 昨收 takes the rising or falling colour, and so do
// the values of 涨停 and 跌停.
void Paint(QPainter& painter, const QRect& rect, const VelDepthView& view, const QFont& font);

} // namespace VelDepthPainter
