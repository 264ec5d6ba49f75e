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

// The shares an order may carry on a board: at least `least`, then in steps
// of `step`. Main boards, ChiNext and funds trade in whole lots of 100;
// STAR and Beijing take any number from their minimum up.
struct LotRule {
    int64_t least;
    int64_t step;
    const char* board; // named in the refusal where the rule is its own
};

LotRule LotRuleOf(StockCode::Board board)
{
    switch (board) {
    case StockCode::Board::Star:
        return {200, 1, "科创板"};
    case StockCode::Board::Beijing:
        return {100, 1, "北交所"};
    case StockCode::Board::Main:
    case StockCode::Board::ChiNext:
    case StockCode::Board::Fund:
    case StockCode::Board::Index:
        break;
    }
    return {100, 100, ""};
}

// A sale may also carry, in one order, the part of the holding that makes
// no whole order of its own: what is left over the whole lots, or all of a
// holding below the minimum.
std::optional<std::string> LotReason(const OrderTicket& order, const OrderContext& context)
{
    const LotRule rule = LotRuleOf(context.board);
    const int64_t qty = order.qty;
    if (qty >= rule.least && (qty - rule.least) % rule.step == 0)
        return std::nullopt;
    const int64_t avail = context.availQty;
    const int64_t odd = avail < rule.least ? avail : (avail - rule.least) % rule.step;
    if (order.Sell() && odd > 0 && qty >= odd && (qty - odd) % rule.step == 0)
        return std::nullopt;
    const std::string least = std::to_string(rule.least);
    if (rule.step == rule.least) {
        return order.Sell() ? "卖出数量必须为 " + least + " 股的整数倍（零股须一次全部卖出）"
                            : "买入数量必须为 " + least + " 股的整数倍";
    }
    const std::string board = rule.board;
    return order.Sell() ? board + "卖出数量不得少于 " + least + " 股（余额不足 " + least + " 股须一次全部卖出）"
                        : board + "买入数量不得少于 " + least + " 股";
}

// The best price on the side of the book an order trades against; 0 when
// that side is empty.
int64_t BestOpposite(const OrderTicket& order, const OrderContext& context)
{
    return order.Sell() ? context.bid1 : context.ask1;
}

// Whether a limit meets the best price on the other side.
bool Crosses(const OrderTicket& order, int64_t best)
{
    return order.Sell() ? order.price <= best : order.price >= best;
}

} // namespace

int64_t OrderRules::Amount(int64_t price, int64_t qty)
{
    return (price * qty + 5) / 10;
}

int64_t OrderRules::BuyCost(int64_t price, int64_t qty, StockCode::Board board)
{
    const int64_t amount = Amount(price, qty);
    return amount + TradeFees::For(amount, OrderSide::Buy, board).Total();
}

std::optional<int64_t> OrderRules::ArrivalPrice(const OrderTicket& order, const OrderContext& context)
{
    const int64_t best = BestOpposite(order, context);
    if (best == 0 || !(order.Market() || Crosses(order, best)))
        return std::nullopt;
    return best;
}

std::optional<int64_t> OrderRules::RestingPrice(const OrderTicket& order, const OrderContext& context)
{
    const int64_t best = BestOpposite(order, context);
    if (best == 0 || !Crosses(order, best))
        return std::nullopt;
    return order.price;
}

std::optional<std::string> OrderRules::Check(const OrderTicket& order, const OrderContext& context)
{
    if (!context.sessionOpen)
        return "当前非交易时段（交易时段 09:30-11:30、13:00-15:00）";
    if (order.qty <= 0)
        return "委托数量必须大于 0";
    if (order.qty > kMaxQty)
        return "单笔委托数量不得超过 1000000 股";
    if (auto reason = LotReason(order, context))
        return reason;
    if (order.Market() && order.Sell() && context.bid1 == 0)
        return "买盘为空（已跌停），市价卖出无法成交";
    if (order.Market() && !order.Sell() && context.ask1 == 0)
        return "卖盘为空（已涨停），市价买入无法成交";
    if (!order.Market()) {
        if (order.price <= 0)
            return "限价委托价格必须大于 0";
        if (order.price > context.limitUp || order.price < context.limitDown)
            return "委托价格超出涨跌停限制（" + PriceText(context.limitDown, context.tick) + " - " +
                   PriceText(context.limitUp, context.tick) + "）";
    }
    if (!order.Sell()) {
        // A limit buy is held at its limit, though it may fill below it.
        const int64_t need = BuyCost(order.Market() ? context.ask1 : order.price, order.qty, context.board);
        if (need > context.cash)
            return "可用资金不足（需要 " + Yuan(need) + " 元，可用 " + Yuan(context.cash) + " 元）";
    } else if (order.qty > context.availQty) {
        if (order.qty <= context.availQty + context.todayQty)
            return "可用股份不足：当日买入的股份下一交易日才能卖出（可用 " + std::to_string(context.availQty) + " 股）";
        return "可用股份不足（可用 " + std::to_string(context.availQty) + " 股）";
    }
    return std::nullopt;
}
