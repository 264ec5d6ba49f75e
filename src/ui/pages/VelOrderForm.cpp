/*
 * Turns the typed order into checks, a ticket, user texts and quantity limits. Price and Quantity
 * convert the texts anew on each call, so the ticket, the confirmation and the checks work from
 * the same reading. CheckMessage is meant to pass before Ticket is used, as Ticket itself refuses
 * nothing. Amounts and limits go through BuyCapacity in whole mills and cents, which keeps binary
 * fractions out of the comparisons.
 */
#include "ui/pages/VelOrderForm.h"

#include "api/BuyCapacity.h"
#include "api/PeerNumber.h"
#include "api/SecurityCode.h"
#include "ui/pages/VelCellFormat.h"

#include <cmath>

namespace {

QString Yuan(int64_t cents)
{
    // Takes cents and shows yuan: 123456 becomes 1234.56 before grouping.
    return VelCellFormat::Grouped(static_cast<double>(cents) / 100);
}

} // namespace

double VelOrderForm::Price() const
{
    return CounterApi::PriceFromText(priceText.toStdString());
}

int VelOrderForm::Quantity() const
{
    return CounterApi::QuantityFromText(qtyText.toStdString());
}

QString VelOrderForm::CheckMessage(bool hasCounterLogin) const
{
    if (code.isEmpty())
        return QStringLiteral("请输入股票代码");
    if (!hasCounterLogin)
        return QStringLiteral("离线体验模式不可下单。\r\n请在“设置”中登录柜台账号后再交易。");
    if (SecurityCode::BoardOf(code.toStdString()) == SecurityCode::Board::Index)
        return QStringLiteral("指数不可交易");
    // Only a plain decimal is a price: the C library's reading would send
    // "inf", a 301-digit "1e300" and "0x10" as 16. No price at all, or 0,
    // is a price of 0.
    if (!IsMarket()) {
        if (!priceText.isEmpty() && !CounterApi::IsPlainPriceText(priceText.toStdString()))
            return QStringLiteral("委托价格格式无效");
        // Written as a negated comparison so that a NaN would be refused too, which `Price() <= 0`
        // would let through.
        if (!(Price() > 0))
            return QStringLiteral("限价委托价格必须大于 0");
    }
    const int qty = Quantity();
    // A sale may carry the odd shares of a holding, which only the counter
    // knows, so it checks the lot of a sale itself.
    if (IsSell())
        return qty < 1 ? QStringLiteral("委托数量必须大于 0") : QString();
    const SecurityCode::Board board = SecurityCode::BoardOf(code.toStdString());
    const SecurityCode::LotRule lot = SecurityCode::BuyLot(board);
    if (lot.step > 1) {
        // With a step of 100, 200 passes and 150 fails. Zero divides evenly, so it needs the
        // separate test against 1.
        if (qty < 1 || qty % lot.step != 0)
            return QStringLiteral("委托数量必须为 100 的正整数倍");
    } else if (qty < lot.least) {
        return QStringLiteral("%1买入数量不得少于 %2 股")
            .arg(board == SecurityCode::Board::Star ? QStringLiteral("科创板") : QStringLiteral("北交所"),
                 QString::number(lot.least));
    }
    return {};
}

QString VelOrderForm::PriceShown() const
{
    if (IsMarket())
        return QStringLiteral("市价");
    const QString shown = VelCellFormat::Fixed(Price(), SecurityCode::PriceDecimals(code.toStdString()));
    // The counter gets the price to the 0.001; one off the grid of its code
    // shows all of that, so what is confirmed is what goes out.
    const QString sent = VelCellFormat::Fixed(Price(), 3);
    // With two decimals, 10.5 shows as 10.50, which equals 10.500 as sent, so the short form
    // stays. 10.126 would show as 10.13, which differs from 10.126, so all three decimals are
    // shown.
    return VelCellFormat::Fixed(shown.toDouble(), 3) == sent ? shown : sent;
}

CounterApi::OrderTicket VelOrderForm::Ticket() const
{
    CounterApi::OrderTicket ticket;
    ticket.code = code.toStdString();
    ticket.sell = IsSell();
    ticket.market = IsMarket();
    // Filled in for a market order as well, with whatever the price text reads as.
    ticket.price = Price();
    ticket.qty = Quantity();
    return ticket;
}

QString VelOrderForm::AcceptedText(const std::string& orderId, const std::string& message) const
{
    return QStringLiteral("委托已受理\r\n委托编号：%1\r\n%2 %3  %4  %5 股  @ %6\r\n柜台消息：%7")
        .arg(QString::fromStdString(orderId),
             IsSell() ? QStringLiteral("卖出") : QStringLiteral("买入"),
             code,
             IsMarket() ? QStringLiteral("市价") : QStringLiteral("限价"),
             QString::number(Quantity()),
             PriceShown(),
             QString::fromStdString(message));
}

QString VelOrderForm::ConfirmText(const EngineApi::QuoteItem* quote) const
{
    const QString name = quote && !quote->name.empty() ? QString::fromStdString(quote->name) : QStringLiteral("-");
    QString amount;
    if (!IsMarket()) {
        amount = Yuan(BuyCapacity::AmountCents(BuyCapacity::PriceMills(Price()), Quantity())) + QStringLiteral(" 元");
    } else {
        // A sale is matched against the best bid and a purchase against the best ask. Without a
        // quote, or with that side at 0, no estimate is given.
        const double best = quote ? (IsSell() ? quote->bid1 : quote->ask1) : 0;
        amount = best > 0 ? QStringLiteral("约 %1 元（按%2价）")
                                .arg(Yuan(BuyCapacity::AmountCents(BuyCapacity::PriceMills(best), Quantity())),
                                     IsSell() ? QStringLiteral("买一") : QStringLiteral("卖一"))
                          : QStringLiteral("以成交为准");
    }
    // All values go in with a single arg call, so a "%1" inside a stock name would not be replaced
    // in turn.
    return QStringLiteral("股票代码：%1\n股票名称：%2\n买卖方向：%3\n价格类型：%4\n委托价格：%5\n委托数量：%6 股\n"
                          "委托金额：%7")
        .arg(code, name, IsSell() ? QStringLiteral("卖出") : QStringLiteral("买入"),
             IsMarket() ? QStringLiteral("市价委托") : QStringLiteral("限价委托"),
             PriceShown(), QString::number(Quantity()), amount);
}

std::optional<int64_t> VelOrderForm::AffordableQuantity(double cash, const EngineApi::QuoteItem* quote) const
{
    // An absent cash figure gives no value, meaning unknown, which is different from 0, meaning
    // nothing can be bought.
    if (PeerNumber::IsAbsent(cash))
        return std::nullopt;
    const std::string stock = code.toStdString();
    int64_t mills = 0;
    if (IsMarket()) {
        if (!quote)
            return std::nullopt;
        mills = BuyCapacity::PriceMills(quote->ask1);
    } else {
        mills = BuyCapacity::PriceMills(Price());
        // Mills are thousandths of a yuan. A code with three decimals may use any whole mill,
        // others only multiples of ten: 10.12 is 10120 and fits, 10.126 is 10126 and gives 0.
        const int64_t tick = SecurityCode::PriceDecimals(stock) == 3 ? 1 : 10;
        if (mills <= 0 || mills % tick != 0)
            return 0;
        // Prices equal to a limit pass. Without a quote, or with limit_up at 0, the limits are not
        // applied.
        if (quote && quote->limit_up > 0
            && (mills > BuyCapacity::PriceMills(quote->limit_up) || mills < BuyCapacity::PriceMills(quote->limit_down)))
            return 0;
    }
    return BuyCapacity::MaxQuantity(stock, mills, BuyCapacity::Cents(cash));
}

int64_t VelOrderForm::SellableQuantity(const CounterApi::AccountSummary& account) const
{
    const std::string canonical = SecurityCode::Canonical(code.toStdString());
    // Without this return, an unreadable code would match a position whose own canonical form is
    // empty.
    if (canonical.empty())
        return 0;
    for (const CounterApi::Position& position : account.positions) {
        // The first position with the code decides, and later ones are not added up. An absent
        // available quantity counts as 0.
        if (SecurityCode::Canonical(position.code) == canonical)
            return PeerNumber::IsAbsent(position.avail) ? 0 : std::llround(position.avail);
    }
    return 0;
}
