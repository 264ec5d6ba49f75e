/*
 * Turns the counter's account answer into a summary line and a grid of holdings, and turns actions
 * on a row into signals. Query builds the request and ShowAnswer puts the parsed positions into
 * m_table, which the row handlers then read by row number. ForgetAnswer empties the same table.
 * The double click and the two order entries of the menu all meet in RequestOrder.
 */
#include "ui/pages/VelPositionPage.h"

#include <QMenu>

#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelGridColumnsKept.h"
#include "ui/pages/VelPositionColumns.h"
#include "ui/res/ResourceIds.h"

namespace {

// 现价 in VelPositionColumns' table.
constexpr int kPriceColumn = 5;

constexpr VelCounterTablePage::Description kDescription = {
    IDD_POSITION_PAGE,
    IDC_POSITION_REFRESH,
    IDC_POSITION_SUMMARY,
    IDC_POSITION_GRID,
    CounterApi::Request::Account,
    "暂无持仓数据：请登录柜台后点“刷新资金”",
    "离线体验模式：未登录柜台，无资金与持仓数据",
    "正在刷新账户数据...",
    "无法连接柜台：账户数据未刷新",
};

} // namespace

CVelPositionPage::CVelPositionPage(QWidget* parent)
    : VelCounterTablePage(parent, kDescription, m_table), m_table(VelPositionColumns::Table())
{
    // Called here rather than from the base constructor: m_table is built by now, and virtual
    // calls reach this class.
    OnInitDialog();
    if (KsGridCtrl* grid = Grid()) {
        grid->SetTitle(QStringLiteral("资金持仓"));
        VelGridColumnsKept::Keep(*grid, QStringLiteral("positions"));
        connect(grid, &KsGridCtrl::RowDoubleClicked, this, [this](int row) { RequestOrder(row, true); });
        connect(grid, &KsGridCtrl::ContextMenuRequested, this, &CVelPositionPage::FillRowMenu);
    }
}

NetRequest CVelPositionPage::Query(const SessionRecord& session) const
{
    return CounterApi::AccountRequest(session);
}

void CVelPositionPage::ShowAnswer(const std::string& body, const SessionRecord&)
{
    const CounterApi::AccountSummary account = CounterApi::ReadAccount(body);
    SetSummary(SummaryText(account));
    m_table.Records() = account.positions;
    if (!Grid())
        return;
    Grid()->RecordsReset();
    // The counter has answered for a logged-in account: an empty table now
    // means no holdings, not a missing login.
    Grid()->SetEmptyText(QStringLiteral("暂无持仓"));
    KsStatusBar::SetCurrentMessage(QStringLiteral("账户数据已刷新"));
}

void CVelPositionPage::ForgetAnswer()
{
    // The records go first, so that the grid counts no rows when it is told to reset.
    m_table.Records().clear();
    if (Grid())
        Grid()->RecordsReset();
}

void CVelPositionPage::FillRowMenu(QMenu& menu, int row)
{
    if (row < 0 || row >= m_table.Count())
        return;
    connect(menu.addAction(QStringLiteral("买入")), &QAction::triggered, this,
            [this, row] { RequestOrder(row, false); });
    connect(menu.addAction(QStringLiteral("卖出")), &QAction::triggered, this,
            [this, row] { RequestOrder(row, true); });
    // Copied into the entry, which then needs no look at the table when it is chosen.
    const QString code = QString::fromStdString(m_table.Records()[row].code);
    connect(menu.addAction(QStringLiteral("查看K线")), &QAction::triggered, this,
            [this, code] { emit HistoryRequested(code); });
}

void CVelPositionPage::RequestOrder(int row, bool sell)
{
    if (row < 0 || row >= m_table.Count())
        return;
    const CounterApi::Position& position = m_table.Records()[row];
    // Columns count from 0 at 代码, so 现价 is column 5; kPriceColumn must follow a change of the
    // column order. A price of 0 gives an empty string, a positive one the very text of its cell.
    const QString price = position.price > 0 ? m_table.Text(row, kPriceColumn) : QString();
    emit OrderRequested(QString::fromStdString(position.code), sell, price);
}

QString CVelPositionPage::SummaryText(const CounterApi::AccountSummary& account)
{
    return QStringLiteral("总资产 %1   可用资金 %2   持仓市值 %3   浮动盈亏 %4")
        .arg(VelCellFormat::Fixed(account.total_asset, 2), VelCellFormat::Fixed(account.cash, 2),
             VelCellFormat::Fixed(account.market_value, 2), VelCellFormat::Signed(account.pnl, 2));
}
