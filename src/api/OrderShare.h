#pragma once

#include "api/SecurityCode.h"

#include <cstdint>
#include <optional>

// The quantity the ticket's share buttons (全部, 1/2, 1/3, 1/4) set: a
// share of what the account can buy (可买) or sell (可卖) of one code.
namespace OrderShare {

// `available` divided by `divisor`, rounded down to the board's lot
// (SecurityCode::BuyLot). A sale of all (divisor 1) takes every available
// share, odd ones included, since the counter takes a holding's odd shares
// in one order. A share below the board's least order becomes that least
// order when `available` reaches it; otherwise there is no quantity to set.
std::optional<int64_t> Quantity(SecurityCode::Board board, bool sell, int64_t available, int divisor);

} // namespace OrderShare
