#include "ui/pages/VelReviewPage.h"

#include "ResourceIds.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelCellFormat.h"

namespace {

constexpr VelGridColumn kColumns[] = {
    {"委托时间", Qt::AlignLeft, 140}, {"代码", Qt::AlignLeft, 96},    {"方向", Qt::AlignLeft, 60},
    {"价格类型", Qt::AlignLeft, 72},  {"委托价", Qt::AlignRight, 80}, {"数量", Qt::AlignRight, 76},
    {"金额", Qt::AlignRight, 100},    {"状态", Qt::AlignLeft, 80},
};

constexpr VelCounterTablePage::Description kDescription = {
    IDD_REVIEW_PAGE,
    IDC_REVIEW_REFRESH,
    IDC_REVIEW_SUMMARY,
    IDC_REVIEW_GRID,
    kColumns,
    "暂无委托记录：登录柜台后点“刷新记录”",
    "离线体验模式：未登录柜台，无委托记录",
    "正在刷新委托记录...",
    "无法连接柜台：委托记录未刷新",
};

} // namespace

CVelReviewPage::CVelReviewPage(QWidget* parent) : VelCounterTablePage(parent, kDescription)
{
    OnInitDialog();
    if (KsGridCtrl* grid = Grid())
        grid->SetName(QStringLiteral("orders"), QStringLiteral("委托记录"));
}

CounterApi::CounterReply CVelReviewPage::Query(const SessionRecord& session) const
{
    return CounterApi::QueryOrders(session);
}

void CVelReviewPage::ShowAnswer(const std::string& body, const SessionRecord& session)
{
    QList<QStringList> rows;
    for (const CounterApi::OrderRecord& order : CounterApi::ReadOrders(body))
        rows.append(OrderCells(order));
    if (!ShowRows(rows))
        return;
    SetSummary(QStringLiteral("共 %1 条委托记录（账号 %2）")
                   .arg(QString::number(rows.size()), QString::fromStdString(session.Account)));
}

QStringList CVelReviewPage::OrderCells(const CounterApi::OrderRecord& order)
{
    return {
        QString::fromStdString(order.time),
        QString::fromStdString(order.code),
        order.IsSell() ? QStringLiteral("卖出") : QStringLiteral("买入"),
        order.IsMarket() ? QStringLiteral("市价") : QStringLiteral("限价"),
        VelCellFormat::Fixed(order.price, 2),
        QString::fromStdString(order.qty),
        VelCellFormat::Fixed(order.amount, 2),
        QString::fromStdString(order.status),
    };
}
