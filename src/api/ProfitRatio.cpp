/*
 * Sets pnl against the whole holding's cost; a zero or negative cost gives 0.
 */
#include "api/ProfitRatio.h"

namespace ProfitRatio {

double Percent(const CounterApi::Position& position)
{
    const double cost = position.cost * position.qty;
    return cost > 0 ? position.pnl / cost * 100 : 0;
}

} // namespace ProfitRatio
