#pragma once

#include <QMessageBox>
#include <QString>

class QPushButton;

// The one question before an order is withdrawn: "确认撤单 <代码> <方向>
// <数量>股？" with 撤单 and 取消, the three values as the order's row shows
// them. Escape and the close box answer 取消, and so does Enter:
// withdrawing takes a deliberate click. While a colour scheme is chosen,
// 撤单 takes the colour of the order's side (a purchase rising, a sale
// falling).
class VelCancelConfirm final : public QMessageBox {
    Q_OBJECT
public:
    VelCancelConfirm(QWidget* parent, const QString& code, const QString& side, const QString& qty, bool sell);

    QPushButton* CancelOrderButton() const { return m_cancelOrder; }
    QPushButton* KeepButton() const { return m_keep; }
    // Whether the dialog was answered with 撤单.
    bool Confirmed() const;

private:
    QPushButton* m_cancelOrder;
    QPushButton* m_keep;
};
