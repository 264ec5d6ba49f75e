/*
 * Decides from the counter's status text and order id whether an order can be withdrawn, and words
 * each kind of cancel reply for the user.
 */
#include "ui/pages/VelOrderCancel.h"

bool VelOrderCancel::IsOffered(const CounterApi::OrderRecord& order)
{
    // The status must match as a whole; a longer text that merely begins with 已报 is not offered.
    return order.status == "已报" && !order.order_id.empty();
}

QString VelOrderCancel::ResultText(const CounterApi::CounterReply& reply)
{
    const QString message = QString::fromStdString(reply.message);
    switch (reply.kind) {
    case CounterApi::CounterReply::Unreachable:
        return QStringLiteral("无法连接柜台：撤单未发送");
    case CounterApi::CounterReply::OutcomeUnknown:
        return QStringLiteral("撤单结果未知：%1，请刷新记录查看").arg(message);
    case CounterApi::CounterReply::SessionEnded:
        return QStringLiteral("撤单未提交：登录已失效");
    case CounterApi::CounterReply::Refused:
    case CounterApi::CounterReply::Accepted:
        break;
    }
    return message;
}
