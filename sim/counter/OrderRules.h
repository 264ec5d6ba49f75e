#pragma once

#include "OrderWords.h"
#include "market/StockCode.h"

#include <cstdint>
#include <optional>
#include <string>

struct OrderTicket {
    OrderSide side = OrderSide::Buy;
    PriceType type = PriceType::Limit;
    int64_t price = 0; // mills; the limit of a limit order
    int64_t qty = 0;

    bool Sell() const { return side == OrderSide::Sell; }
    bool Market() const { return type == PriceType::Market; }
};

// What the counter knows when an order arrives.
struct OrderContext {
    bool sessionOpen = true;
    StockCode::Board board = StockCode::Board::Main;
    int64_t tick = 10;                  // mills: the price grid
    int64_t limitUp = 0, limitDown = 0; // mills
    int64_t bid1 = 0, ask1 = 0;         // mills; 0 when that side of the book is empty
    int64_t cash = 0;                   // cents free to use
    int64_t todayQty = 0;               // shares bought today, sellable tomorrow
    int64_t availQty = 0;               // shares sellable now (T+1, resting sells)
};

// The counter's rules for a new order. Each failure is a reason in Chinese,
// the text a rejected order (废单) carries.
class OrderRules {
public:
    static constexpr int64_t kMaxQty = 1000000;

    static std::optional<std::string> Check(const OrderTicket& order, const OrderContext& context);

    // The price a new order fills at when it arrives, or nullopt when it
    // rests. An order that meets the book trades at the book's price, as a
    // marketable order does on the exchanges: a market order, a buy limited
    // at or above ask1 and a sell at or below bid1 all take ask1 or bid1,
    // whatever their limit. Nothing fills against an empty side of the book.
    static std::optional<int64_t> ArrivalPrice(const OrderTicket& order, const OrderContext& context);
    // The price a resting limit order fills at once the market has reached
    // it: its own limit, since it stood in the book at that price.
    static std::optional<int64_t> RestingPrice(const OrderTicket& order, const OrderContext& context);
    // Cents a buy at `price` (mills) on `board` needs: the amount and its fees.
    static int64_t BuyCost(int64_t price, int64_t qty, StockCode::Board board);
    // Cents `qty` shares at `price` (mills) come to, rounded to the cent, half up.
    static int64_t Amount(int64_t price, int64_t qty);
};
