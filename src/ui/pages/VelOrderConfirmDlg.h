#pragma once

#include <QDialog>
#include <QList>

class KsButton;
class KsPageBase;
class QLabel;
class QPushButton;

// Asks before an order goes out: shows the order as it will be sent, with
// 确认下单 (accepts) and 取消 (rejects, as Escape and the close box do).
// 确认下单 takes the side's colour (a purchase rising, a sale falling)
// while a colour scheme is chosen.
class VelOrderConfirmDlg final : public QDialog {
    Q_OBJECT
public:
    VelOrderConfirmDlg(QWidget* parent, const QString& summary, bool sell);

    QPushButton* ConfirmButton() const { return m_confirm; }
    QPushButton* CancelButton() const { return m_cancel; }
    QString Summary() const;

private:
    // The template's controls on a page of their own, which gives them the
    // theme's background, colours and kit buttons.
    KsPageBase* m_body = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<KsButton*> m_buttons;
};
