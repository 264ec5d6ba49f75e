#include "ui/pages/VelPositionPage.h"

#include <QLabel>
#include <QPushButton>

#include "DialogTemplates.h"
#include "ResourceIds.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelGridColumn.h"
#include "ui/pages/VelPageLayout.h"
#include "ui/pages/VelProgressText.h"

namespace {

constexpr VelGridColumn kColumns[] = {
    {"代码", Qt::AlignLeft, 96},    {"名称", Qt::AlignLeft, 110},    {"持仓", Qt::AlignRight, 76},
    {"可用", Qt::AlignRight, 76},   {"成本价", Qt::AlignRight, 76},  {"现价", Qt::AlignRight, 76},
    {"市值", Qt::AlignRight, 100},  {"浮动盈亏", Qt::AlignRight, 100}, {"盈亏比例", Qt::AlignRight, 76},
};

} // namespace

CVelPositionPage::CVelPositionPage(QWidget* parent) : KsPageBase(parent, FindDialogTemplate(IDD_POSITION_PAGE))
{
    OnInitDialog();
}

bool CVelPositionPage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_POSITION_REFRESH);

    m_grid = KsGridCtrl::FromWindow(Item(IDC_POSITION_GRID));
    if (m_grid) {
        VelGridColumn::InsertAll(*m_grid, kColumns);
        m_grid->Setup(QStringLiteral("暂无持仓数据：请登录柜台后点“刷新资金”"));
    }

    if (auto* refresh = Item<QPushButton>(IDC_POSITION_REFRESH))
        connect(refresh, &QPushButton::clicked, this, &CVelPositionPage::Refresh);

    Layout();
    return true;
}

void CVelPositionPage::OnPageActivated()
{
    Refresh();
}

void CVelPositionPage::Refresh()
{
    if (m_refreshing)
        return;
    const SessionRecord& session = SessionRecord::Instance();
    if (!session.HasCounterLogin()) {
        SetSummary(QStringLiteral("离线体验模式：未登录柜台，无资金与持仓数据"));
        return;
    }

    VelProgressText::InLine(Item<QLabel>(IDC_POSITION_SUMMARY), QStringLiteral("正在刷新账户数据..."));
    m_refreshing = true;
    const CounterApi::CounterReply reply = CounterApi::QueryAccount(session);
    m_refreshing = false;

    if (reply.kind == CounterApi::CounterReply::Unreachable) {
        SetSummary(QStringLiteral("无法连接柜台：账户数据未刷新"));
        return;
    }
    if (reply.kind == CounterApi::CounterReply::Refused) {
        SetSummary(QStringLiteral("柜台返回错误：%1").arg(QString::fromStdString(reply.message)));
        return;
    }

    const CounterApi::AccountSummary account = CounterApi::ReadAccount(reply.body);
    SetSummary(SummaryText(account));
    if (!m_grid)
        return;
    m_grid->Clear();
    for (const CounterApi::Position& position : account.positions)
        m_grid->AddRow(PositionCells(position));
    // The counter has answered for a logged-in account: an empty table now
    // means no holdings, not a missing login.
    m_grid->SetEmptyText(QStringLiteral("暂无持仓"));
    KsStatusBar::SetCurrentMessage(QStringLiteral("账户数据已刷新"));
}

double CVelPositionPage::ProfitRatio(const CounterApi::Position& position)
{
    const double cost = position.cost * position.qty;
    return cost > 0 ? position.pnl / cost * 100 : 0;
}

QStringList CVelPositionPage::PositionCells(const CounterApi::Position& position)
{
    return {
        QString::fromStdString(position.code),
        QString::fromStdString(position.name),
        VelCellFormat::Fixed(position.qty, 0),
        VelCellFormat::Fixed(position.avail, 0),
        VelCellFormat::Fixed(position.cost, 3),
        VelCellFormat::Fixed(position.price, 2),
        VelCellFormat::Fixed(position.market_value, 2),
        VelCellFormat::Signed(position.pnl, 2),
        VelCellFormat::SignedPercent(ProfitRatio(position)),
    };
}

QString CVelPositionPage::SummaryText(const CounterApi::AccountSummary& account)
{
    return QStringLiteral("总资产 %1   可用资金 %2   持仓市值 %3   浮动盈亏 %4")
        .arg(VelCellFormat::Fixed(account.total_asset, 2), VelCellFormat::Fixed(account.cash, 2),
             VelCellFormat::Fixed(account.market_value, 2), VelCellFormat::Signed(account.pnl, 2));
}

void CVelPositionPage::SetSummary(const QString& text)
{
    if (auto* summary = Item<QLabel>(IDC_POSITION_SUMMARY))
        summary->setText(text);
}

void CVelPositionPage::resizeEvent(QResizeEvent* event)
{
    KsPageBase::resizeEvent(event);
    Layout();
}

void CVelPositionPage::Layout()
{
    const int w = width();
    const int h = height();
    VelPageLayout::Place(Item(IDC_POSITION_REFRESH), 8, 8, 72, 26);
    VelPageLayout::Place(Item(IDC_POSITION_SUMMARY), 88, 12, w - 96, 18);
    VelPageLayout::Place(Item(IDC_POSITION_GRID), 8, 42, w - 16, h - 50);
}
