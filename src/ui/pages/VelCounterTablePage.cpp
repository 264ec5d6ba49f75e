#include "ui/pages/VelCounterTablePage.h"

#include <QLabel>
#include <QPushButton>

#include "DialogTemplates.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelPageLayout.h"
#include "ui/pages/VelProgressText.h"

VelCounterTablePage::VelCounterTablePage(QWidget* parent, const Description& description)
    : KsPageBase(parent, FindDialogTemplate(description.templateId)), m_description(description)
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
        VelGridColumn::InsertAll(*m_grid, m_description.columns);
        m_grid->Setup(QString::fromUtf8(m_description.emptyHint));
    }
    if (m_refresh)
        connect(m_refresh, &QPushButton::clicked, this, &VelCounterTablePage::Refresh);

    Layout();
    return true;
}

void VelCounterTablePage::OnPageActivated()
{
    Refresh();
}

void VelCounterTablePage::Refresh()
{
    if (m_refreshing)
        return;
    const SessionRecord& session = SessionRecord::Instance();
    if (!session.HasCounterLogin()) {
        SetSummary(QString::fromUtf8(m_description.guestText));
        return;
    }

    VelProgressText::InLine(m_summary, QString::fromUtf8(m_description.progressText));
    m_refreshing = true;
    const CounterApi::CounterReply reply = Query(session);
    m_refreshing = false;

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
        ShowAnswer(reply.body, session);
        return;
    }
}

void VelCounterTablePage::SetSummary(const QString& text)
{
    if (m_summary)
        m_summary->setText(text);
}

bool VelCounterTablePage::ShowRows(const QList<QStringList>& rows)
{
    if (!m_grid)
        return false;
    m_grid->Clear();
    for (const QStringList& row : rows)
        m_grid->AddRow(row);
    return true;
}

void VelCounterTablePage::resizeEvent(QResizeEvent* event)
{
    KsPageBase::resizeEvent(event);
    Layout();
}

void VelCounterTablePage::Layout()
{
    const int w = width();
    const int h = height();
    VelPageLayout::Place(m_refresh, 8, 8, 72, 26);
    VelPageLayout::Place(m_summary, 88, 12, w - 96, 18);
    VelPageLayout::Place(m_gridWindow, 8, 42, w - 16, h - 50);
}
