#include "ui/pages/VelCounterTablePage.h"

#include <QLabel>
#include <QPushButton>

#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelProgressText.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/DialogTemplates.h"

VelCounterTablePage::VelCounterTablePage(QWidget* parent, const Description& description,
                                         const KsGridRecords& records)
    : KsPageBase(parent, FindDialogTemplate(description.templateId)), m_description(description), m_records(records)
{
}

bool VelCounterTablePage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, m_description.refreshId);

    m_refresh = Item<QPushButton>(m_description.refreshId);
    m_summary = Item<QLabel>(m_description.summaryId);
    m_gridWindow = Item(m_description.gridId);

    m_grid = KsGridCtrl::FromWindow(m_gridWindow);
    if (m_grid) {
        m_grid->SetRecords(m_records);
        // The first two columns (代码 and 名称, 委托时间 and 代码) say which
        // row is which, however far it scrolls.
        m_grid->SetFrozenColumns(2);
        m_grid->Setup(QString::fromUtf8(m_description.emptyHint));
    }
    if (m_refresh)
        connect(m_refresh, &QPushButton::clicked, this, &VelCounterTablePage::Refresh);

    LayOutControls();
    return true;
}

void VelCounterTablePage::OnPageActivated()
{
    Refresh();
}

void VelCounterTablePage::Refresh()
{
    if (Busy())
        return;
    const SessionRecord& session = SessionRecord::Instance();
    // Another account's holdings or orders must not stand under this one's
    // name, nor in guest mode, until the counter has answered.
    if (!m_answerFor.empty() && m_answerFor != AccountOf(session)) {
        m_answerFor.clear();
        ForgetAnswer();
        if (m_grid)
            m_grid->SetEmptyText(QString::fromUtf8(m_description.emptyHint));
    }
    if (!session.HasCounterLogin()) {
        SetSummary(QString::fromUtf8(m_description.guestText));
        return;
    }

    VelProgressText::InLine(m_summary, QString::fromUtf8(m_description.progressText));
    VelRequests::UserCounter(this, m_description.request, Query(session),
                             [this](const CounterApi::CounterReply& reply) { ShowReply(reply); });
}

bool VelCounterTablePage::Busy() const
{
    // The block lasts until the reply is handled or dropped (a reply for a
    // counter base changed meanwhile never reaches the page), so it is the
    // one flag that cannot be left set by a reply that never comes.
    return VelInputBlock::IsBlocked(this);
}

void VelCounterTablePage::ShowReply(const CounterApi::CounterReply& reply)
{
    switch (reply.kind) {
    // A query changes nothing on the counter, so a lost answer only means
    // the table was not refreshed.
    case CounterApi::CounterReply::Unreachable:
    case CounterApi::CounterReply::OutcomeUnknown:
        SetSummary(QString::fromUtf8(m_description.unreachableText));
        return;
    case CounterApi::CounterReply::Refused:
        SetSummary(QStringLiteral("柜台返回错误：%1").arg(QString::fromStdString(reply.message)));
        return;
    case CounterApi::CounterReply::Accepted:
        m_answerFor = AccountOf(SessionRecord::Instance());
        ShowAnswer(reply.body, SessionRecord::Instance());
        return;
    case CounterApi::CounterReply::SessionEnded:
        SetSummary(QStringLiteral("登录已失效，请重新登录"));
        return;
    }
}

std::string VelCounterTablePage::AccountOf(const SessionRecord& session)
{
    return session.HasCounterLogin() ? session.Account : std::string();
}

void VelCounterTablePage::SetSummary(const QString& text)
{
    if (m_summary)
        m_summary->setText(text);
}
