#include "ui/pages/VelReviewPage.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "DialogTemplates.h"
#include "ResourceIds.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelGridColumn.h"
#include "ui/pages/VelPageLayout.h"
#include "ui/pages/VelProgressText.h"

namespace {

constexpr VelGridColumn kColumns[] = {
    {"委托时间", Qt::AlignLeft, 140}, {"代码", Qt::AlignLeft, 96},    {"方向", Qt::AlignLeft, 60},
    {"价格类型", Qt::AlignLeft, 72},  {"委托价", Qt::AlignRight, 80}, {"数量", Qt::AlignRight, 76},
    {"金额", Qt::AlignRight, 100},    {"状态", Qt::AlignLeft, 80},
};

} // namespace

CVelReviewPage::CVelReviewPage(QWidget* parent)
    : KsPageBase(parent, FindDialogTemplate(IDD_REVIEW_PAGE))
{
    OnInitDialog();
}

bool CVelReviewPage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_REVIEW_REFRESH);

    m_grid = KsGridCtrl::FromWindow(Item(IDC_REVIEW_GRID));
    if (m_grid) {
        VelGridColumn::InsertAll(*m_grid, kColumns);
        m_grid->Setup(QString::fromUtf8("暂无委托记录：登录柜台后点“刷新记录”"));
    }
    if (auto* refresh = Item<QPushButton>(IDC_REVIEW_REFRESH))
        connect(refresh, &QPushButton::clicked, this, &CVelReviewPage::Refresh);

    Layout();
    return true;
}

void CVelReviewPage::OnPageActivated()
{
    Refresh();
}

void CVelReviewPage::Refresh()
{
    if (m_refreshing)
        return;
    const SessionRecord& session = SessionRecord::Instance();
    if (!session.HasCounterLogin()) {
        SetSummary(QString::fromUtf8("离线体验模式：未登录柜台，无委托记录"));
        return;
    }

    VelProgressText::InLine(Item<QLabel>(IDC_REVIEW_SUMMARY), QString::fromUtf8("正在刷新委托记录..."));
    m_refreshing = true;
    const CounterApi::CounterReply reply = CounterApi::QueryOrders(session);
    m_refreshing = false;

    switch (reply.kind) {
    case CounterApi::CounterReply::Unreachable:
    case CounterApi::CounterReply::OutcomeUnknown:
        SetSummary(QString::fromUtf8("无法连接柜台：委托记录未刷新"));
        return;
    case CounterApi::CounterReply::Refused:
        SetSummary(QString::fromUtf8("柜台返回错误：") + QString::fromStdString(reply.message));
        return;
    case CounterApi::CounterReply::Accepted:
        break;
    }
    if (!m_grid)
        return;

    m_grid->Clear();
    int rows = 0;
    for (const CounterApi::OrderRecord& order : CounterApi::ReadOrders(reply.body)) {
        m_grid->AddRow(OrderCells(order));
        ++rows;
    }
    SetSummary(QString::fromUtf8("共 %1 条委托记录（账号 %2）")
                   .arg(QString::number(rows), QString::fromStdString(session.Account)));
}

QStringList CVelReviewPage::OrderCells(const CounterApi::OrderRecord& order)
{
    return {
        QString::fromStdString(order.time),
        QString::fromStdString(order.code),
        QString::fromUtf8(order.IsSell() ? "卖出" : "买入"),
        QString::fromUtf8(order.IsMarket() ? "市价" : "限价"),
        VelCellFormat::Fixed(order.price, 2),
        QString::fromStdString(order.qty),
        VelCellFormat::Fixed(order.amount, 2),
        QString::fromStdString(order.status),
    };
}

void CVelReviewPage::SetSummary(const QString& text)
{
    if (auto* summary = Item<QLabel>(IDC_REVIEW_SUMMARY))
        summary->setText(text);
}

void CVelReviewPage::resizeEvent(QResizeEvent* event)
{
    KsPageBase::resizeEvent(event);
    Layout();
}

void CVelReviewPage::Layout()
{
    const int w = width();
    const int h = height();
    VelPageLayout::Place(Item(IDC_REVIEW_REFRESH), 8, 8, 72, 26);
    VelPageLayout::Place(Item(IDC_REVIEW_SUMMARY), 88, 12, w - 96, 18);
    VelPageLayout::Place(Item(IDC_REVIEW_GRID), 8, 42, w - 16, h - 50);
}
