#include "ui/pages/VelOrderForm.h"

#include "api/SecurityCode.h"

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
        return QStringLiteral("离线体验模式不可下单。\r\n请重新启动并登录柜台账号后再交易。");
    // A price that is no number at all (nan) fails like zero.
    if (!IsMarket() && !(Price() > 0))
        return QStringLiteral("限价委托价格必须大于 0");
    const int qty = Quantity();
    // A sale may carry the odd shares of a holding, which only the counter
    // knows, so it checks the lot of a sale itself.
    if (IsSell())
        return qty < 1 ? QStringLiteral("委托数量必须大于 0") : QString();
    const SecurityCode::Board board = SecurityCode::BoardOf(code.toStdString());
    const SecurityCode::LotRule lot = SecurityCode::BuyLot(board);
    if (lot.step > 1) {
        if (qty < 1 || qty % lot.step != 0)
            return QStringLiteral("委托数量必须为 100 的正整数倍");
    } else if (qty < lot.least) {
        return QStringLiteral("%1买入数量不得少于 %2 股")
            .arg(board == SecurityCode::Board::Star ? QStringLiteral("科创板") : QStringLiteral("北交所"),
                 QString::number(lot.least));
    }
    return {};
}

CounterApi::OrderTicket VelOrderForm::Ticket() const
{
    CounterApi::OrderTicket ticket;
    ticket.code = code.toStdString();
    ticket.sell = IsSell();
    ticket.market = IsMarket();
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
             IsMarket() ? QStringLiteral("市价") : priceText,
             QString::fromStdString(message));
}
