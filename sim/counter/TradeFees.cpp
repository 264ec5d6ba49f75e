/*
 * Works out the charges on one fill in integer cents.
 */
#include "TradeFees.h"

#include <algorithm>

namespace {

// amount x numerator / denominator, rounded half up.
int64_t Share(int64_t amount, int64_t numerator, int64_t denominator)
{
    return (amount * numerator + denominator / 2) / denominator;
}

} // namespace

TradeFees TradeFees::For(int64_t amountCents, OrderSide side, StockCode::Board board)
{
    TradeFees fees;
    // The minimum is 500 cents: an amount of 1,000,000 cents gives a share of 250 and is charged
    // 500, one of 4,000,000 gives 1000 and keeps it.
    fees.commission = std::max<int64_t>(500, Share(amountCents, 25, 100000));
    if (board == StockCode::Board::Fund)
        return fees;
    fees.stampDuty = side == OrderSide::Sell ? Share(amountCents, 5, 10000) : 0;
    fees.transferFee = Share(amountCents, 1, 100000);
    return fees;
}
