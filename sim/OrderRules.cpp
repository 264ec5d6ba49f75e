/*
 * Decides whether an order is acceptable and at what price it fills, with prices in mills and
 * money in cents. Check() returns the message of the first rule broken, or nullopt when none is.
 * FillPrice() applies none of those rules and only compares the order with the quote.
 */
#include "OrderRules.h"

#include "TradeFees.h"

#include <cstdio>

namespace {

std::string Yuan(int64_t cents)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", cents / 100.0);
    return buf;
}

// A price with as many decimals as its grid has.
std::string PriceText(int64_t mills, int64_t tick)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, tick < 10 ? "%.3f" : "%.2f", mills / 1000.0);
    return buf;
}

} // namespace

int64_t OrderRules::Amount(int64_t price, int64_t qty)
{
    // Ten mills make a cent, and the 5 rounds halves up: one share at 1235 mills is (1235 + 5) /
    // 10 = 124 cents.
    return (price * qty + 5) / 10;
}

int64_t OrderRules::BuyCost(int64_t price, int64_t qty)
{
    const int64_t amount = Amount(price, qty);
    return amount + TradeFees::For(amount, false).Total();
}

std::optional<int64_t> OrderRules::FillPrice(const OrderTicket& order, const OrderContext& context)
{
    if (order.Market())
        return order.Sell() ? context.bid1 : context.ask1;
    // A limit order fills at its own price, not the quote's: a buy at 10500 against an ask of
    // 10400 fills at 10500.
    if (order.Sell() ? order.price <= context.bid1 : order.price >= context.ask1)
        return order.price;
    return std::nullopt;
}

std::optional<std::string> OrderRules::Check(const OrderTicket& order, const OrderContext& context)
{
    if (!context.sessionOpen)
        return "当前非交易时段（交易时段 09:30-11:30、13:00-15:00）";
    if (order.qty <= 0)
        return "委托数量必须大于 0";
    if (order.qty > kMaxQty)
        return "单笔委托数量不得超过 1000000 股";
    if (!order.Sell() && order.qty % kLot != 0)
        return "买入数量必须为 100 股的整数倍";
    // Odd lots can only be sold all at once.
    if (order.Sell() && order.qty % kLot != 0 && order.qty != context.availQty)
        return "卖出数量必须为 100 股的整数倍（零股须一次全部卖出）";
    if (!order.Market()) {
        if (order.price <= 0)
            return "限价委托价格必须大于 0";
        if (order.price > context.limitUp || order.price < context.limitDown)
            return "委托价格超出涨跌停限制（" + PriceText(context.limitDown, context.tick) + " - " +
                   PriceText(context.limitUp, context.tick) + "）";
    }
    if (!order.Sell()) {
        const int64_t need = BuyCost(order.Market() ? context.ask1 : order.price, order.qty);
        if (need > context.cash)
            return "可用资金不足（需要 " + Yuan(need) + " 元，可用 " + Yuan(context.cash) + " 元）";
    } else if (order.qty > context.availQty) {
        // With 300 available and 200 bought today, selling 400 gets this message, selling 600 the
        // plain one.
        if (order.qty <= context.availQty + context.todayQty)
            return "可用股份不足：当日买入的股份下一交易日才能卖出（可用 " + std::to_string(context.availQty) + " 股）";
        return "可用股份不足（可用 " + std::to_string(context.availQty) + " 股）";
    }
    return std::nullopt;
}
