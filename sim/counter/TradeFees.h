#pragma once

#include "OrderWords.h"
#include "market/StockCode.h"

#include <cstdint>

// The charges on one fill, in cents, as A-share brokers levy them:
// commission 0.025 % with a minimum of 5 yuan, stamp duty 0.05 % on sales
// only, transfer fee 0.001 %. Funds pay the commission alone: the
// exchanges levy neither stamp duty nor transfer fee on them. Each charge
// is rounded to the cent, half up.
struct TradeFees {
    int64_t commission = 0;
    int64_t stampDuty = 0;
    int64_t transferFee = 0;

    int64_t Total() const { return commission + stampDuty + transferFee; }

    static TradeFees For(int64_t amountCents, OrderSide side, StockCode::Board board);
};
