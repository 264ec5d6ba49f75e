#pragma once

#include <QList>
#include <QPointer>

#include <optional>

#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelOrderForm.h"

class KsButton;
class VelDepthPanel;
class VelOrderConfirmDlg;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Order entry (section 交易): a small form that places one buy or sell
// order with the counter and shows the counter's answer beside it, and the
// order book of the code being typed with the money the account has for
// it (VelDepthPanel). With ConfirmOrders on, an order is shown for
// confirmation before it goes out.
class CVelTradePage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelTradePage(QWidget* parent);

    bool OnInitDialog() override;
    // Writes the account line, reads whether orders are confirmed first,
    // and asks for the book and the account's money.
    void OnPageActivated() override;
    // Refreshes the book.
    void OnTick() override;
    // Fills the form for an order the user chose elsewhere (the watchlist's
    // 买入 / 卖出): code, side and limit price; the quantity is left as it is.
    void Prefill(const QString& code, bool sell, const QString& price);
    // The code field's text, trimmed.
    QString Code() const;
    // Another code into the code field; side, price type and the rest stay.
    void SetCode(const QString& code);
    void SetSide(bool sell);
    bool Selling() const;

protected:
    // ↑ and ↓ in 委托价格 step the price.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The form as typed, texts trimmed.
    VelOrderForm Form() const;
    void OnSubmit();
    void Send(const VelOrderForm& form);
    void OnOrderReply(const VelOrderForm& form, const CounterApi::CounterReply& reply);
    void OnClear();
    void OnCodeEdited();

    // The book of the code in the code field, a background request.
    void RequestBook();
    void OnBook(const QString& code, const EngineApi::EngineReply& reply);
    // The account's money and positions, a background request.
    void RequestFunds();
    void OnFunds(const CounterApi::CounterReply& reply);
    // 可用资金 and 可买 / 可卖 for the order as typed now.
    void ShowAccountLines();
    // The book, when it is the book of the code in the field now.
    const EngineApi::QuoteItem* Book() const;

    void SetResult(const QString& text);
    // The price `steps` steps of the code's grid (0.01, or 0.001 for a fund)
    // up or down, never past the day's limits when the book gives them. An
    // empty price starts from the last price.
    void StepPrice(int steps);

    // The template's controls, looked up once after it is built; each is
    // null when the template lacks it.
    QLineEdit* m_code = nullptr;
    QComboBox* m_side = nullptr;
    QComboBox* m_priceType = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_qty = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_account = nullptr;
    VelDepthPanel* m_depth = nullptr;

    QList<KsButton*> m_buttons;

    QPointer<VelOrderConfirmDlg> m_confirm;
    // The last book received and the code (canonical) it belongs to.
    std::optional<EngineApi::QuoteItem> m_book;
    std::string m_bookCode;
    std::optional<CounterApi::AccountSummary> m_funds;
    // An account request was wanted while one was on its way (an order
    // answered meanwhile): ask again when it returns, as it may predate it.
    bool m_fundsAgain = false;
};
