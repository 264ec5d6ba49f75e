#pragma once

#include "api/CounterApi.h"

// A holding's profit or loss against what it cost, in percent. The position
// page shows it and colours it by its sign, so both read it from here.
namespace ProfitRatio {

// pnl against qty x cost; 0 without a cost.
double Percent(const CounterApi::Position& position);

} // namespace ProfitRatio
