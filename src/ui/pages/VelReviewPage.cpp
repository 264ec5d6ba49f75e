#include "ui/pages/VelReviewPage.h"

#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "api/SecurityCode.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelCancelConfirm.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelGridColumnsKept.h"
#include "ui/pages/VelOrderCancel.h"
#include "ui/pages/VelProgressText.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/ResourceIds.h"

namespace {

constexpr VelGridColumn kColumns[] = {
    {"委托时间", Qt::AlignLeft, 140}, {"代码", Qt::AlignLeft, 96},      {"方向", Qt::AlignLeft, 60},
    {"价格类型", Qt::AlignLeft, 72},  {"委托价", Qt::AlignRight, 80},   {"数量", Qt::AlignRight, 76},
    {"金额", Qt::AlignRight, 100},    {"状态", Qt::AlignLeft, 80},      {"成交数量", Qt::AlignRight, 76},
    {"成交均价", Qt::AlignRight, 80},
};
constexpr int kCodeColumn = 1;
constexpr int kSideColumn = 2;
constexpr int kQtyColumn = 5;
constexpr int kFilledQtyColumn = 8;
constexpr int kAvgPriceColumn = 9;

constexpr VelCounterTablePage::Description kDescription = {
    IDD_REVIEW_PAGE,
    IDC_REVIEW_REFRESH,
    IDC_REVIEW_SUMMARY,
    IDC_REVIEW_GRID,
    kColumns,
    CounterApi::Request::Orders,
    "暂无委托记录：登录柜台后点“刷新记录”",
    "离线体验模式：未登录柜台，无委托记录",
    "正在刷新委托记录...",
    "无法连接柜台：委托记录未刷新",
};

} // namespace

CVelReviewPage::CVelReviewPage(QWidget* parent) : VelCounterTablePage(parent, kDescription)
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
        grid->View()->setColumnHidden(kFilledQtyColumn, true);
        grid->View()->setColumnHidden(kAvgPriceColumn, true);
        connect(grid->View(), &QTreeWidget::itemSelectionChanged, this, &CVelReviewPage::FollowSelection);
        connect(grid->View(), &QTreeWidget::itemDoubleClicked, this, [this, grid](QTreeWidgetItem* item) {
            if (const CounterApi::OrderRecord* order = CancellableAt(grid->View()->indexOfTopLevelItem(item)))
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
    m_orders = CounterApi::ReadOrders(body);
    QList<QStringList> rows;
    bool fills = false;
    for (const CounterApi::OrderRecord& order : m_orders) {
        rows.append(OrderCells(order));
        fills = fills || order.has_fills;
    }
    if (!ShowRows(rows))
        return;
    // The side takes the rising colour for a purchase and the falling one
    // for a sale (with 不着色 the grid keeps both plain).
    for (int row = 0; row < int(rows.size()); ++row) {
        const bool buy = rows[row][kSideColumn] == QStringLiteral("买入");
        Grid()->SetCellTrend(row, kSideColumn, buy ? KsRiseFall::Trend::Rising : KsRiseFall::Trend::Falling);
    }
    Grid()->View()->setColumnHidden(kFilledQtyColumn, !fills);
    Grid()->View()->setColumnHidden(kAvgPriceColumn, !fills);
    // The counter has answered for a logged-in account: an empty table now
    // means no orders, not a missing login.
    Grid()->SetEmptyText(QStringLiteral("暂无委托记录"));
    FollowSelection();
    SetSummary(QStringLiteral("共 %1 条委托记录（账号 %2）")
                   .arg(QString::number(rows.size()), QString::fromStdString(session.Account)));
}

QStringList CVelReviewPage::OrderCells(const CounterApi::OrderRecord& order)
{
    // A fund trades on the 0.001 grid; its prices keep that digit.
    const int decimals = SecurityCode::PriceDecimals(order.code);
    QStringList cells = {
        QString::fromStdString(order.time),
        QString::fromStdString(order.code),
        order.IsSell() ? QStringLiteral("卖出") : QStringLiteral("买入"),
        order.IsMarket() ? QStringLiteral("市价") : QStringLiteral("限价"),
        VelCellFormat::Fixed(order.price, decimals),
        QString::fromStdString(order.qty),
        VelCellFormat::Fixed(order.amount, 2),
        QString::fromStdString(order.status),
        QString(),
        QString(),
    };
    if (order.has_fills) {
        cells[kFilledQtyColumn] = VelCellFormat::Fixed(order.filled_qty, 0);
        if (order.filled_qty > 0)
            cells[kAvgPriceColumn] = VelCellFormat::Fixed(order.avg_price, decimals);
    }
    return cells;
}

const CounterApi::OrderRecord* CVelReviewPage::CancellableAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_orders.size()) || !VelOrderCancel::IsOffered(m_orders[row]))
        return nullptr;
    return &m_orders[row];
}

void CVelReviewPage::FollowSelection()
{
    if (m_cancel)
        m_cancel->setEnabled(Grid() && CancellableAt(Grid()->SelectedRow()));
}

void CVelReviewPage::OfferInMenu(QMenu& menu, int row)
{
    if (row < 0 || row >= static_cast<int>(m_orders.size()))
        return;
    const QString code = QString::fromStdString(m_orders[row].code);
    if (!code.isEmpty())
        menu.addAction(QStringLiteral("查看K线"), this, [this, code] { emit HistoryRequested(code); });
    if (const CounterApi::OrderRecord* order = CancellableAt(row))
        menu.addAction(QStringLiteral("撤单"), this, [this, copy = *order] { AskToCancel(copy); });
}

void CVelReviewPage::AskToCancel(const CounterApi::OrderRecord& order)
{
    const QStringList cells = OrderCells(order);
    auto* confirm = new VelCancelConfirm(this, cells[kCodeColumn], cells[kSideColumn], cells[kQtyColumn]);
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
                                 Refresh();
                             });
}
