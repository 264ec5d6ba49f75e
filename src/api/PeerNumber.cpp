/*
 * Replaces unusable numbers with NaN; zero and negative finite values pass unchanged.
 */
#include "api/PeerNumber.h"

#include <cmath>

namespace PeerNumber {

double Finite(double value)
{
    return std::isfinite(value) ? value : kAbsent;
}

double Price(double value)
{
    // The finite test also catches minus infinity, which would pass the upper bound.
    return std::isfinite(value) && value <= kMaxPrice ? value : kAbsent;
}

double Quantity(double value)
{
    return std::isfinite(value) && value <= kMaxQuantity ? value : kAbsent;
}

bool IsAbsent(double value)
{
    return std::isnan(value);
}

} // namespace PeerNumber
