#pragma once

#include "api/PriceAlert.h"

#include <QDialog>
#include <QList>

#include <optional>
#include <string>

class KsButton;
class KsPageBase;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 设置预警… on a watchlist row: one condition on the row's code (价格 ≥,
// 价格 ≤, 涨幅 ≥, 跌幅 ≥) and its value. 确定 accepts only a value the
// alert can hold, and says what is wrong otherwise; 取消, Escape and the
// close box reject.
class CVelAlertDlg final : public QDialog {
    Q_OBJECT
public:
    // The name, when one is known, stands after the code in the title
    // line; `last` (0 for none) fills the value for a price.
    CVelAlertDlg(QWidget* parent, const std::string& code, const QString& name, double last);

    // The alert as entered, once the dialog is accepted.
    const std::optional<PriceAlert>& Alert() const { return m_alert; }

    QComboBox* KindBox() const { return m_kind; }
    QLineEdit* ValueField() const { return m_value; }
    QPushButton* OkButton() const { return m_ok; }
    QString Hint() const;

private:
    void OnKindChanged();
    void OnOk();

    std::string m_code;
    std::string m_lastText;
    std::optional<PriceAlert> m_alert;
    // The template's controls on a page of their own, which gives them the
    // theme's background, colours and kit buttons.
    KsPageBase* m_body = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_value = nullptr;
    QLabel* m_unit = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_ok = nullptr;
    QList<KsButton*> m_buttons;
};
