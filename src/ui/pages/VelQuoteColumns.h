#pragma once

#include <span>

#include "ui/kit/KsGridColumn.h"
#include "ui/pages/VelQuoteRecord.h"

// The watchlist's columns: 代码, 名称, then the quote (现价 to 更新). Prices
// keep the digits of their board (three for a fund). 现价, 涨跌幅 and 涨跌
// take the trend of the change; 今开, 最高, 最低, 买一 and 卖一 theirs
// against 昨收. The spread (买卖价差) is "--" unless both bid1 and ask1 are
// above 0. A row not quoted yet is empty past its code.
namespace VelQuoteColumns {

std::span<const KsGridColumn<VelQuoteRecord>> Table();

} // namespace VelQuoteColumns
