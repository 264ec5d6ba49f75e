#pragma once

#include "api/SecurityCode.h"

#include <cstdint>
#include <string_view>

// How many shares the counter lets a purchase carry with the cash at hand.
// The counter holds, for a purchase, the amount (shares x price, rounded to
// the cent, half up) and its fees: commission 0.025 % (at least 5 yuan)
// and, for shares but not for funds, transfer fee 0.001 %, each rounded to
// the cent, half up. It takes
// the order when that is not more than the free cash, in the lots of the
// code's board and up to 1000000 shares an order. Money is counted in
// cents and prices in thousandths of a yuan, as the counter counts them,
// so that the figure is exact at the last lot.
namespace BuyCapacity {

inline constexpr int64_t kMaxOrderQty = 1000000;

// The price the counter reads from an order (sent with three decimals), in
// thousandths of a yuan; 0 for a price that is not finite or not below
// PeerNumber::kMaxPrice, so that no product of a price and a quantity
// leaves the 64-bit range.
int64_t PriceMills(double price);
// A sum of money as the counter reports it (two decimals), in cents; 0 when
// it is not finite, and at most 1e15 yuan either way.
int64_t Cents(double yuan);

// Cents qty shares at priceMills come to, rounded to the cent, half up.
int64_t AmountCents(int64_t priceMills, int64_t qty);
// Cents a purchase of qty shares at priceMills on `board` needs, fees included.
int64_t CostCents(SecurityCode::Board board, int64_t priceMills, int64_t qty);

// The largest quantity of `code` a purchase at priceMills may carry with
// cashCents free; 0 when not even the board's least quantity can be paid or
// the price is not above 0 or not below PeerNumber::kMaxPrice.
int64_t MaxQuantity(std::string_view code, int64_t priceMills, int64_t cashCents);

} // namespace BuyCapacity
