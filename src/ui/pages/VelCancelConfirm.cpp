/*
 * Asks whether to withdraw an order: the constructor sets up the text, buttons and colour, and
 * Confirmed reads the answer once the box has closed.
 */
#include "ui/pages/VelCancelConfirm.h"

#include <QPushButton>

#include "ui/kit/KsButton.h"

// The three-value arg fills all places in one pass, so a "%2" inside code would not be replaced.
VelCancelConfirm::VelCancelConfirm(QWidget* parent, const QString& code, const QString& side, const QString& qty,
                                   bool sell)
    : QMessageBox(QMessageBox::Question, QStringLiteral("撤单"),
                  QStringLiteral("确认撤单 %1 %2 %3股？").arg(code, side, qty), QMessageBox::NoButton, parent)
{
    m_cancelOrder = addButton(QStringLiteral("撤单"), QMessageBox::AcceptRole);
    m_keep = addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    setDefaultButton(m_keep);
    setEscapeButton(m_keep);
    // With 不着色 the dialog's buttons stay as the platform draws them.
    if (KsRiseFall::CurrentScheme() != KsRiseFall::Scheme::Plain)
        KsButton::Attach(m_cancelOrder, true)->SetTrend(sell ? KsRiseFall::Trend::Falling : KsRiseFall::Trend::Rising);
}

bool VelCancelConfirm::Confirmed() const
{
    // clickedButton is null until the box is answered, which reads as not confirmed.
    return clickedButton() == m_cancelOrder;
}
