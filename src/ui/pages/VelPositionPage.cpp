#include "ui/pages/VelPositionPage.h"

#include <QMenu>
#include <QTreeWidget>

#include "api/ProfitRatio.h"
#include "api/SecurityCode.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelChangeColors.h"
#include "ui/pages/VelGridColumnsKept.h"
#include "ui/res/ResourceIds.h"

namespace {

constexpr VelGridColumn kColumns[] = {
    {"代码", Qt::AlignLeft, 96},    {"名称", Qt::AlignLeft, 110},    {"持仓", Qt::AlignRight, 76},
    {"可用", Qt::AlignRight, 76},   {"成本价", Qt::AlignRight, 76},  {"现价", Qt::AlignRight, 76},
    {"市值", Qt::AlignRight, 100},  {"浮动盈亏", Qt::AlignRight, 100}, {"盈亏比例", Qt::AlignRight, 76},
};

constexpr int kPriceColumn = 5;

constexpr VelCounterTablePage::Description kDescription = {
    IDD_POSITION_PAGE,
    IDC_POSITION_REFRESH,
    IDC_POSITION_SUMMARY,
    IDC_POSITION_GRID,
    kColumns,
    CounterApi::Request::Account,
    "暂无持仓数据：请登录柜台后点“刷新资金”",
    "离线体验模式：未登录柜台，无资金与持仓数据",
    "正在刷新账户数据...",
    "无法连接柜台：账户数据未刷新",
};

} // namespace

CVelPositionPage::CVelPositionPage(QWidget* parent) : VelCounterTablePage(parent, kDescription)
{
    OnInitDialog();
    if (KsGridCtrl* grid = Grid()) {
        grid->SetTitle(QStringLiteral("资金持仓"));
        VelGridColumnsKept::Keep(*grid, QStringLiteral("positions"));
        connect(grid->View(), &QTreeWidget::doubleClicked, this,
                [this, grid](const QModelIndex& index) { RequestOrder(grid->RowOf(index), true); });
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
    QList<QStringList> rows;
    for (const CounterApi::Position& position : account.positions)
        rows.append(PositionCells(position));
    if (!ShowRows(rows))
        return;
    m_positions = account.positions;
    for (int row = 0; row < rows.size(); ++row)
        VelChangeColors::MarkRow(*Grid(), row, 0, VelChangeColors::PositionTrends(account.positions[row]));
    // The counter has answered for a logged-in account: an empty table now
    // means no holdings, not a missing login.
    Grid()->SetEmptyText(QStringLiteral("暂无持仓"));
    KsStatusBar::SetCurrentMessage(QStringLiteral("账户数据已刷新"));
}

void CVelPositionPage::FillRowMenu(QMenu& menu, int row)
{
    if (row < 0 || row >= static_cast<int>(m_positions.size()))
        return;
    connect(menu.addAction(QStringLiteral("买入")), &QAction::triggered, this,
            [this, row] { RequestOrder(row, false); });
    connect(menu.addAction(QStringLiteral("卖出")), &QAction::triggered, this,
            [this, row] { RequestOrder(row, true); });
    const QString code = QString::fromStdString(m_positions[row].code);
    connect(menu.addAction(QStringLiteral("查看K线")), &QAction::triggered, this,
            [this, code] { emit HistoryRequested(code); });
}

void CVelPositionPage::RequestOrder(int row, bool sell)
{
    if (row < 0 || row >= static_cast<int>(m_positions.size()))
        return;
    const CounterApi::Position& position = m_positions[row];
    const QString price = position.price > 0 ? PositionCells(position)[kPriceColumn] : QString();
    emit OrderRequested(QString::fromStdString(position.code), sell, price);
}

QStringList CVelPositionPage::PositionCells(const CounterApi::Position& position)
{
    return {
        QString::fromStdString(position.code),
        QString::fromStdString(position.name),
        VelCellFormat::Fixed(position.qty, 0),
        VelCellFormat::Fixed(position.avail, 0),
        VelCellFormat::Fixed(position.cost, 3),
        VelCellFormat::Fixed(position.price, SecurityCode::PriceDecimals(position.code)),
        VelCellFormat::Fixed(position.market_value, 2),
        VelCellFormat::Signed(position.pnl, 2),
        VelCellFormat::SignedPercent(ProfitRatio::Percent(position)),
    };
}

QString CVelPositionPage::SummaryText(const CounterApi::AccountSummary& account)
{
    return QStringLiteral("总资产 %1   可用资金 %2   持仓市值 %3   浮动盈亏 %4")
        .arg(VelCellFormat::Fixed(account.total_asset, 2), VelCellFormat::Fixed(account.cash, 2),
             VelCellFormat::Fixed(account.market_value, 2), VelCellFormat::Signed(account.pnl, 2));
}
