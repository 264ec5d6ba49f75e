#pragma once

#include <limits>

// Numbers a peer (the counter, the quote engine) sent, checked before they
// are used. A peer that sends inf, NaN, a price of 1e300 or a quantity
// past any market's would otherwise have it printed as hundreds of digits
// or carried into sums; such a number is taken as absent, and the tables
// show "--" for it.
namespace PeerNumber {

// No A-share price comes near ten million yuan, and no order or holding
// near a billion shares.
inline constexpr double kMaxPrice = 1e7;
inline constexpr double kMaxQuantity = 1e9;

// What an absent number holds: NaN, which no comparison passes, so a
// check such as `price > 0` treats it as missing too.
inline constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// The value when it is finite, else kAbsent.
double Finite(double value);
// The value when it is finite and not above kMaxPrice, else kAbsent.
double Price(double value);
// The value when it is finite and not above kMaxQuantity, else kAbsent.
double Quantity(double value);

bool IsAbsent(double value);

} // namespace PeerNumber
