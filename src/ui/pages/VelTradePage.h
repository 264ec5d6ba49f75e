#pragma once

#include <QList>

#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelOrderForm.h"

class KsButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

// Order entry (section 交易): a small form that places one buy or sell
// order with the counter and shows the counter's answer beside it.
class CVelTradePage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelTradePage(QWidget* parent);

    bool OnInitDialog() override;
    // Writes the account line.
    void OnPageActivated() override;
    // Fills the form for an order the user chose elsewhere (the watchlist's
    // 买入 / 卖出): code, side and limit price; the quantity is left as it is.
    void Prefill(const QString& code, bool sell, const QString& price);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The form as typed, texts trimmed.
    VelOrderForm Form() const;
    void OnSubmit();
    void OnClear();
    void SetResult(const QString& text);
    void Layout();

    // The template's controls, looked up once after it is built; each is
    // null when the template lacks it.
    QLabel* m_codeLabel = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_sideLabel = nullptr;
    QComboBox* m_side = nullptr;
    QLabel* m_priceTypeLabel = nullptr;
    QComboBox* m_priceType = nullptr;
    QLabel* m_priceLabel = nullptr;
    QLineEdit* m_price = nullptr;
    QLabel* m_qtyLabel = nullptr;
    QLineEdit* m_qty = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_account = nullptr;

    QList<KsButton*> m_buttons;
};
