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
class VelQuoteLine;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Order entry (section 交易): a small form that places one buy or sell
// order with the counter and shows the counter's answer beside it, and the
// order book of the code being typed with the money the account has for
// it (VelDepthPanel), its name and last price under the code
// (VelQuoteLine). A click on 可买 or 可卖, or the share buttons 全部, 1/2,
// 1/3 and 1/4 (Alt+Q, Alt+2, Alt+3, Alt+4), set the quantity from it. With
// ConfirmOrders on, an order is shown for confirmation before it goes out.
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
    // Fills the form for an order the user chose elsewhere (买入 / 卖出 of
    // the watchlist or a holding, F12): code, side and limit price. A sale
    // takes 可卖 as its quantity once the account's answer is in, unless the
    // quantity, code or side is changed by hand first; a purchase leaves
    // the quantity as it is. Without a price, the limit becomes the last
    // price once the code's book is in, unless a price is typed first.
    void Prefill(const QString& code, bool sell, const QString& price);
    // The keyboard's focus into 委托数量, all of it selected, so that the
    // ticket filled in from elsewhere is finished by keys (Alt+Q, Enter).
    void FocusQuantity();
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
    // After a market order: the price it filled at on a line under the
    // result, from the answer, else from the order list.
    void ShowFillPrice(const QString& code, const std::string& orderId, double price);
    void OnClear();
    void OnCodeEdited();

    // The book of the code in the code field, a background request.
    void RequestBook();
    void OnBook(const QString& code, const EngineApi::EngineReply& reply);
    // The account's money and positions, a background request.
    void RequestFunds();
    void OnFunds(const CounterApi::CounterReply& reply);
    // 提交委托 in the colour of the side chosen (with a colour scheme).
    void ShowSideColour();
    // 可用资金 and 可买 / 可卖 for the order as typed now.
    void ShowAccountLines();
    // 可买 or 可卖, by the side chosen, for the order as typed now; unknown
    // without the account's money, or for a market purchase without a book.
    std::optional<int64_t> Capacity() const;
    // 全部, 1/2, 1/3 or 1/4 (divisor 1 to 4) of 可买 or 可卖 into 委托数量;
    // a share too small for one order leaves it and says so.
    void TakeShare(int divisor);
    // 可卖 into 委托数量 while a sale filled in from elsewhere wants it.
    void TakeSellable();
    // The book's last price into an empty 委托价格 while a ticket filled in
    // without a price wants it.
    void TakeLastPrice();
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
    VelQuoteLine* m_quote = nullptr;

    QList<KsButton*> m_buttons;

    QPointer<VelOrderConfirmDlg> m_confirm;
    // The last book received and the code (canonical) it belongs to.
    std::optional<EngineApi::QuoteItem> m_book;
    std::string m_bookCode;
    std::optional<CounterApi::AccountSummary> m_funds;
    // An account request was wanted while one was on its way (an order
    // answered meanwhile): ask again when it returns, as it may predate it.
    bool m_fundsAgain = false;
    // A sale was filled in from elsewhere: its quantity becomes 可卖 when
    // the account's money and holdings are next read.
    bool m_sellableWanted = false;
    bool m_lastPriceWanted = false;
    // The market order whose fill price the order list is asked for.
    std::string m_fillOrderId;
};
