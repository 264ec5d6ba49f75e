/*
 * Turns a fraction of the available quantity into a valid order size.
 */
#include "api/OrderShare.h"

namespace OrderShare {

std::optional<int64_t> Quantity(SecurityCode::Board board, bool sell, int64_t available, int divisor)
{
    if (available <= 0 || divisor < 1)
        return std::nullopt;
    if (sell && divisor == 1)
        return available;
    const SecurityCode::LotRule lot = SecurityCode::BuyLot(board);
    const int64_t share = available / divisor;
    const int64_t rounded = share - share % lot.step;
    if (rounded >= lot.least)
        return rounded;
    // With step and least both 100, half of 100 is 50, which rounds to 0, so 100 is returned.
    if (available >= lot.least)
        return lot.least;
    return std::nullopt;
}

} // namespace OrderShare
