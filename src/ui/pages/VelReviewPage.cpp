#include "ui/pages/VelReviewPage.h"

#include <QMenu>
#include <QPushButton>

#include <algorithm>

#include "session/SessionRecord.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelCancelConfirm.h"
#include "ui/pages/VelGridColumnsKept.h"
#include "ui/pages/VelOrderCancel.h"
#include "ui/pages/VelOrderColumns.h"
#include "ui/pages/VelProgressText.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/ResourceIds.h"

namespace {

constexpr VelCounterTablePage::Description kDescription = {
    IDD_REVIEW_PAGE,
    IDC_REVIEW_REFRESH,
    IDC_REVIEW_SUMMARY,
    IDC_REVIEW_GRID,
    CounterApi::Request::Orders,
    "暂无委托记录：登录柜台后点“刷新记录”",
    "离线体验模式：未登录柜台，无委托记录",
    "正在刷新委托记录...",
    "无法连接柜台：委托记录未刷新",
};

} // namespace

CVelReviewPage::CVelReviewPage(QWidget* parent)
    : VelCounterTablePage(parent, kDescription, m_table), m_table(VelOrderColumns::Table())
{
    OnInitDialog();
    if (KsGridCtrl* grid = Grid()) {
        grid->SetTitle(QStringLiteral("委托记录"));
        VelGridColumnsKept::Keep(*grid, QStringLiteral("orders"));
    }
}

bool CVelReviewPage::OnInitDialog()
{
    VelCounterTablePage::OnInitDialog();
    m_cancel = Item<QPushButton>(IDC_REVIEW_CANCEL);
    if (m_cancel)
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (const CounterApi::OrderRecord* order = Grid() ? CancellableAt(Grid()->SelectedRow()) : nullptr)
                AskToCancel(*order);
        });
    if (KsGridCtrl* grid = Grid()) {
        // Counters that send no fills get no columns for them.
        grid->SetColumnOmitted(VelOrderColumns::kFilledQty, true);
        grid->SetColumnOmitted(VelOrderColumns::kAvgPrice, true);
        connect(grid, &KsGridCtrl::SelectionChanged, this, &CVelReviewPage::FollowSelection);
        connect(grid, &KsGridCtrl::RowDoubleClicked, this, [this](int row) {
            if (const CounterApi::OrderRecord* order = CancellableAt(row))
                AskToCancel(*order);
        });
        connect(grid, &KsGridCtrl::ContextMenuRequested, this, &CVelReviewPage::OfferInMenu);
    }
    FollowSelection();
    return true;
}

NetRequest CVelReviewPage::Query(const SessionRecord& session) const
{
    return CounterApi::OrdersRequest(session);
}

void CVelReviewPage::ShowAnswer(const std::string& body, const SessionRecord& session)
{
    std::vector<CounterApi::OrderRecord>& orders = m_table.Records();
    orders = CounterApi::ReadOrders(body);
    const bool fills =
        std::any_of(orders.begin(), orders.end(), [](const CounterApi::OrderRecord& order) { return order.has_fills; });
    if (!Grid())
        return;
    Grid()->RecordsReset();
    Grid()->SetColumnOmitted(VelOrderColumns::kFilledQty, !fills);
    Grid()->SetColumnOmitted(VelOrderColumns::kAvgPrice, !fills);
    // The counter has answered for a logged-in account: an empty table now
    // means no orders, not a missing login.
    Grid()->SetEmptyText(QStringLiteral("暂无委托记录"));
    FollowSelection();
    SetSummary(QStringLiteral("共 %1 条委托记录（账号 %2）")
                   .arg(QString::number(orders.size()), QString::fromStdString(session.Account)));
}

void CVelReviewPage::ForgetAnswer()
{
    m_table.Records().clear();
    if (Grid())
        Grid()->RecordsReset();
    FollowSelection();
}

const CounterApi::OrderRecord* CVelReviewPage::CancellableAt(int row) const
{
    const std::vector<CounterApi::OrderRecord>& orders = m_table.Records();
    if (row < 0 || row >= static_cast<int>(orders.size()) || !VelOrderCancel::IsOffered(orders[row]))
        return nullptr;
    return &orders[row];
}

void CVelReviewPage::FollowSelection()
{
    if (m_cancel)
        m_cancel->setEnabled(Grid() && CancellableAt(Grid()->SelectedRow()));
}

void CVelReviewPage::OfferInMenu(QMenu& menu, int row)
{
    const std::vector<CounterApi::OrderRecord>& orders = m_table.Records();
    if (row < 0 || row >= static_cast<int>(orders.size()))
        return;
    const QString code = QString::fromStdString(orders[row].code);
    if (!code.isEmpty())
        menu.addAction(QStringLiteral("查看K线"), this, [this, code] { emit HistoryRequested(code); });
    if (const CounterApi::OrderRecord* order = CancellableAt(row))
        menu.addAction(QStringLiteral("撤单"), this, [this, copy = *order] { AskToCancel(copy); });
}

void CVelReviewPage::AskToCancel(const CounterApi::OrderRecord& order)
{
    auto* confirm = new VelCancelConfirm(this, QString::fromStdString(order.code), VelOrderColumns::SideText(order),
                                         QString::fromStdString(order.qty), order.IsSell());
    connect(confirm, &QDialog::finished, this, [this, confirm, order] {
        confirm->deleteLater();
        if (confirm->Confirmed())
            SendCancel(order);
    });
    confirm->open();
}

void CVelReviewPage::SendCancel(const CounterApi::OrderRecord& order)
{
    VelProgressText::InStatusBar(QStringLiteral("正在撤单..."));
    VelRequests::UserCounter(this, CounterApi::Request::CancelOrder,
                             CounterApi::CancelOrderRequest(SessionRecord::Instance(), order.order_id),
                             [this](const CounterApi::CounterReply& reply) {
                                 KsStatusBar::SetCurrentMessage(VelOrderCancel::ResultText(reply));
                                 // Reloads whatever the reply was, so the grid shows the state the
                                 // counter reports now.
                                 Refresh();
                             });
}
