#pragma once

#include <span>

#include "api/CounterApi.h"
#include "ui/kit/KsGridColumn.h"

// The columns of 持仓, one row per holding: 代码, 名称, 持仓, 可用, 成本价
// (three digits), 现价 (the digits of its board), 市值, 浮动盈亏 and
// 盈亏比例, the last two coloured by their sign.
namespace VelPositionColumns {

std::span<const KsGridColumn<CounterApi::Position>> Table();

} // namespace VelPositionColumns
