/*
 * Builds the order confirmation from a dialog template placed on an inner page, and reports the
 * user's choice through QDialog's accept and reject. The constructor initialises and styles the
 * page, then looks up its three controls and wires the buttons. Each control is checked for null,
 * so a template lacking one still gives a dialog.
 */
#include "ui/pages/VelOrderConfirmDlg.h"

#include <QLabel>
#include <QPushButton>

#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsPageBase.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

VelOrderConfirmDlg::VelOrderConfirmDlg(QWidget* parent, const QString& summary, bool sell)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("确认委托"));
    m_body = new KsPageBase(this, FindDialogTemplate(IDD_ORDER_CONFIRM));
    m_body->OnInitDialog();
    KsApplyPageStyle(m_body, m_buttons, IDC_ORDER_CONFIRM_OK);
    m_summary = m_body->Item<QLabel>(IDC_ORDER_CONFIRM_TEXT);
    m_confirm = m_body->Item<QPushButton>(IDC_ORDER_CONFIRM_OK);
    m_cancel = m_body->Item<QPushButton>(IDC_ORDER_CONFIRM_CANCEL);
    if (m_summary)
        m_summary->setText(summary);
    if (m_confirm) {
        // Enter confirms, as the highlighted button says; Escape cancels.
        m_confirm->setDefault(true);
        // The side colour needs the kit's button; when FromWidget finds none, the confirm button
        // still works without it.
        if (KsButton* button = KsButton::FromWidget(m_confirm))
            button->SetTrend(sell ? KsRiseFall::Trend::Falling : KsRiseFall::Trend::Rising);
        connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    }
    if (m_cancel)
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_body->show();
    // The dialog takes the size of its page and cannot be resized, so the page needs no layout.
    setFixedSize(m_body->size());
}

QString VelOrderConfirmDlg::Summary() const
{
    return m_summary ? m_summary->text() : QString();
}
