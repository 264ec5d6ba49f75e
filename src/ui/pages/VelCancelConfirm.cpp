/*
 * Asks the question with two buttons of its own and tells the answer from which of them was
 * clicked.
 */
#include "ui/pages/VelCancelConfirm.h"

#include <QPushButton>

VelCancelConfirm::VelCancelConfirm(QWidget* parent, const QString& code, const QString& side, const QString& qty)
    : QMessageBox(QMessageBox::Question, QStringLiteral("撤单"),
                  QStringLiteral("确认撤单 %1 %2 %3股？").arg(code, side, qty), QMessageBox::NoButton, parent)
{
    m_cancelOrder = addButton(QStringLiteral("撤单"), QMessageBox::AcceptRole);
    m_keep = addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    setDefaultButton(m_keep);
    setEscapeButton(m_keep);
}

bool VelCancelConfirm::Confirmed() const
{
    // Before any answer clickedButton() is null, so this is false.
    return clickedButton() == m_cancelOrder;
}
