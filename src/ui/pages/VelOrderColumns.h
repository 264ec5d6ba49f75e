#pragma once

#include <QString>

#include <span>

#include "api/CounterApi.h"
#include "ui/kit/KsGridColumn.h"

// The columns of 复盘, one row per order, as the counter sent it: the eight
// of every counter (委托时间 to 状态), then 成交数量 and 成交均价, empty when
// the counter sends no fills (and 成交均价 also while nothing has filled).
// Prices keep the digits of their board. The side takes the rising colour
// for a purchase and the falling one for a sale.
namespace VelOrderColumns {

// The fill columns, which the page leaves out while no order has fills.
inline constexpr int kFilledQty = 8;
inline constexpr int kAvgPrice = 9;

std::span<const KsGridColumn<CounterApi::OrderRecord>> Table();

// "买入" or "卖出".
QString SideText(const CounterApi::OrderRecord& order);

} // namespace VelOrderColumns
