#include "ui/pages/VelTradePage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "api/CounterApi.h"
#include "DialogTemplates.h"
#include "ResourceIds.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelPageLayout.h"
#include "ui/platform/VelFieldText.h"
#include "ui/platform/VelInputDiscarder.h"

namespace {

void FillChoices(QComboBox* combo, const QString& first, const QString& second)
{
    if (!combo)
        return;
    combo->addItem(first);
    combo->addItem(second);
    combo->setCurrentIndex(0);
}

void SetFieldText(QLineEdit* field, const QString& text)
{
    if (field)
        field->setText(text);
}

QString FieldText(const QLineEdit* field)
{
    return field ? VelFieldText::Trimmed(field->text()) : QString();
}

int ChoiceIndex(const QComboBox* combo)
{
    // Nothing selected counts as the first entry.
    return combo ? qMax(combo->currentIndex(), 0) : 0;
}

} // namespace

CVelTradePage::CVelTradePage(QWidget* parent) : KsPageBase(parent, FindDialogTemplate(IDD_TRADE_PAGE))
{
    OnInitDialog();
}

bool CVelTradePage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_TRADE_SUBMIT);

    m_codeLabel = Item<QLabel>(IDC_TRADE_CODE_LABEL);
    m_code = Item<QLineEdit>(IDC_TRADE_CODE);
    m_sideLabel = Item<QLabel>(IDC_TRADE_SIDE_LABEL);
    m_side = Item<QComboBox>(IDC_TRADE_SIDE);
    m_priceTypeLabel = Item<QLabel>(IDC_TRADE_PRICE_TYPE_LABEL);
    m_priceType = Item<QComboBox>(IDC_TRADE_PRICE_TYPE);
    m_priceLabel = Item<QLabel>(IDC_TRADE_PRICE_LABEL);
    m_price = Item<QLineEdit>(IDC_TRADE_PRICE);
    m_qtyLabel = Item<QLabel>(IDC_TRADE_QTY_LABEL);
    m_qty = Item<QLineEdit>(IDC_TRADE_QTY);
    m_submit = Item<QPushButton>(IDC_TRADE_SUBMIT);
    m_clear = Item<QPushButton>(IDC_TRADE_CLEAR);
    m_result = Item<QLabel>(IDC_TRADE_RESULT);
    m_account = Item<QLabel>(IDC_TRADE_ACCOUNT);

    FillChoices(m_side, QStringLiteral("买入"), QStringLiteral("卖出"));
    FillChoices(m_priceType, QStringLiteral("限价委托"), QStringLiteral("市价委托"));
    SetFieldText(m_code, QStringLiteral("sh600000"));
    SetFieldText(m_price, QStringLiteral("10.00"));
    SetFieldText(m_qty, QStringLiteral("100"));

    if (m_submit)
        connect(m_submit, &QPushButton::clicked, this, &CVelTradePage::OnSubmit);
    if (m_clear)
        connect(m_clear, &QPushButton::clicked, this, &CVelTradePage::OnClear);

    Layout();
    return true;
}

void CVelTradePage::OnPageActivated()
{
    const SessionRecord& session = SessionRecord::Instance();
    if (!m_account)
        return;
    if (session.HasCounterLogin())
        m_account->setText(QStringLiteral("当前账号：%1（委托经 Web 柜台撮合）").arg(QString::fromStdString(session.Account)));
    else
        m_account->setText(QStringLiteral("离线体验模式：仅可浏览行情，下单需先登录柜台账号"));
}

void CVelTradePage::Prefill(const QString& code, bool sell, const QString& price)
{
    SetFieldText(m_code, code);
    if (m_side)
        m_side->setCurrentIndex(sell ? 1 : 0);
    if (m_priceType)
        m_priceType->setCurrentIndex(0);
    SetFieldText(m_price, price);
}

VelOrderForm CVelTradePage::Form() const
{
    VelOrderForm form;
    form.code = FieldText(m_code);
    form.sideIndex = ChoiceIndex(m_side);
    form.priceTypeIndex = ChoiceIndex(m_priceType);
    form.priceText = FieldText(m_price);
    form.qtyText = FieldText(m_qty);
    return form;
}

void CVelTradePage::OnSubmit()
{
    const SessionRecord& session = SessionRecord::Instance();
    const VelOrderForm form = Form();
    const QString problem = form.CheckMessage(session.HasCounterLogin());
    if (!problem.isEmpty()) {
        SetResult(problem);
        return;
    }

    // The request blocks the event loop, so paint the notice now or the
    // user would only ever see the outcome.
    SetResult(QStringLiteral("正在提交委托..."));
    if (m_result)
        m_result->repaint();

    const CounterApi::CounterReply reply = CounterApi::PlaceOrder(session, form.Ticket());
    // Clicks and keys made while the order was on its way answered no
    // screen the user could see; a second click would place the order again.
    VelInputDiscarder::DiscardPendingInput();

    switch (reply.kind) {
    case CounterApi::CounterReply::Unreachable:
        SetResult(QStringLiteral("提交失败：无法连接柜台（%1）").arg(QString::fromStdString(reply.message)));
        break;
    case CounterApi::CounterReply::OutcomeUnknown:
        // The counter may have taken the order: a trader who reads "failed"
        // and submits again could be filled twice.
        SetResult(QStringLiteral("委托结果未知：%1，请到“复盘”查看委托是否已报，勿重复下单")
                      .arg(QString::fromStdString(reply.message)));
        KsStatusBar::SetCurrentMessage(QStringLiteral("委托结果未知"));
        break;
    case CounterApi::CounterReply::Accepted:
        SetResult(form.AcceptedText(CounterApi::ReadOrderId(reply.body), reply.message));
        KsStatusBar::SetCurrentMessage(QStringLiteral("委托已提交柜台"));
        break;
    case CounterApi::CounterReply::Refused:
        SetResult(QStringLiteral("委托被拒绝：%1").arg(QString::fromStdString(reply.message)));
        KsStatusBar::SetCurrentMessage(QStringLiteral("委托被柜台拒绝"));
        break;
    }
}

void CVelTradePage::OnClear()
{
    SetFieldText(m_code, QString());
    SetFieldText(m_price, QString());
    SetFieldText(m_qty, QString());
    SetResult(QStringLiteral("已清空委托单"));
}

void CVelTradePage::SetResult(const QString& text)
{
    if (m_result)
        m_result->setText(text);
}

void CVelTradePage::resizeEvent(QResizeEvent* event)
{
    KsPageBase::resizeEvent(event);
    Layout();
}

void CVelTradePage::Layout()
{
    const int w = width();
    VelPageLayout::Place(m_codeLabel, 16, 20, 60, 18);
    VelPageLayout::Place(m_code, 84, 16, 120, 24);
    VelPageLayout::Place(m_sideLabel, 16, 52, 60, 18);
    VelPageLayout::Place(m_side, 84, 48, 120, 26);
    VelPageLayout::Place(m_priceTypeLabel, 16, 84, 60, 18);
    VelPageLayout::Place(m_priceType, 84, 80, 120, 26);
    VelPageLayout::Place(m_priceLabel, 16, 116, 60, 18);
    VelPageLayout::Place(m_price, 84, 112, 120, 24);
    VelPageLayout::Place(m_qtyLabel, 16, 148, 60, 18);
    VelPageLayout::Place(m_qty, 84, 144, 120, 24);
    VelPageLayout::Place(m_submit, 16, 180, 88, 28);
    VelPageLayout::Place(m_clear, 112, 180, 64, 28);
    VelPageLayout::Place(m_result, 240, 20, w - 256, 160);
    VelPageLayout::Place(m_account, 240, 200, w - 256, 60);
}
