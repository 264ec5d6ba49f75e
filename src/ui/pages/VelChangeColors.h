#pragma once

#include <QList>

#include <string>

#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "ui/kit/KsRiseFall.h"

class KsGridCtrl;

// Which cells of the watchlist and the funds page show a rise or a fall,
// and the ChangeColors setting (INI text) that picks the colours. A page
// marks its cells with their trend on every refresh, whatever the setting;
// the grid turns a trend into a colour while painting, so a change of the
// setting needs only a redraw.
class VelChangeColors {
public:
    VelChangeColors() = delete;

    using Trend = KsRiseFall::Trend;

    // "red-up" and "green-up" colour the cells; "none" and any other text
    // keep them plain.
    static KsRiseFall::Scheme FromIni(const std::string& text);
    static const char* IniText(KsRiseFall::Scheme scheme);
    // Puts the stored ChangeColors into effect, and from the first call on
    // each later write of it; the start-up calls it before any window
    // exists.
    static void FollowIni();

    // One trend for each cell of CVelQuotePage::QuoteCells, in its order:
    // 现价, 涨跌幅 and 涨跌 by the sign of the change; 今开, 最高, 最低,
    // 买一 and 卖一 against 昨收; the rest Flat.
    static QList<Trend> QuoteTrends(const EngineApi::QuoteItem& item);
    // One trend for each cell of CVelPositionPage::PositionCells:
    // 浮动盈亏 and 盈亏比例 by their sign; the rest Flat.
    static QList<Trend> PositionTrends(const CounterApi::Position& position);
    // Marks trends[i] on the cell (row, firstColumn + i).
    static void MarkRow(KsGridCtrl& grid, int row, int firstColumn, const QList<Trend>& trends);

    // The sign of value as shown with `decimals` digits: a change that
    // prints as 0.00 is Flat.
    static Trend OfSign(double value, int decimals);
    // price against reference as shown with `decimals` digits; Flat when
    // either is not above 0 (a price the engine did not send, an empty side
    // of the book).
    static Trend Against(double price, double reference, int decimals);
};
