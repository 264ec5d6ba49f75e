#include "ui/pages/VelTradePage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

#include "api/OrderShare.h"
#include "api/SecurityCode.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelOrderConfirmDlg.h"
#include "ui/pages/VelQuoteLine.h"
#include "ui/platform/VelFieldText.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

void FillChoices(QComboBox* combo, const QString& first, const QString& second)
{
    if (!combo)
        return;
    combo->addItem(first);
    combo->addItem(second);
    combo->setCurrentIndex(0);
}

void SetFieldText(QLineEdit* field, const QString& text)
{
    if (field)
        field->setText(text);
}

QString FieldText(const QLineEdit* field)
{
    return field ? VelFieldText::Trimmed(field->text()) : QString();
}

int ChoiceIndex(const QComboBox* combo)
{
    // Nothing selected counts as the first entry.
    return combo ? qMax(combo->currentIndex(), 0) : 0;
}

// The share buttons, their divisor of 可买 or 可卖 and their key.
struct ShareButton {
    int id;
    int divisor;
    Qt::Key key;
};
constexpr ShareButton kShareButtons[] = {{IDC_TRADE_SHARE_ALL, 1, Qt::Key_Q},
                                         {IDC_TRADE_SHARE_HALF, 2, Qt::Key_2},
                                         {IDC_TRADE_SHARE_THIRD, 3, Qt::Key_3},
                                         {IDC_TRADE_SHARE_QUARTER, 4, Qt::Key_4}};

constexpr char kBookSlot[] = "depth";
constexpr char kFundsSlot[] = "trade-account";
constexpr char kFillSlot[] = "trade-fill";

} // namespace

CVelTradePage::CVelTradePage(QWidget* parent) : KsPageBase(parent, FindDialogTemplate(IDD_TRADE_PAGE))
{
    OnInitDialog();
}

bool CVelTradePage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_TRADE_SUBMIT);

    m_code = Item<QLineEdit>(IDC_TRADE_CODE);
    m_side = Item<QComboBox>(IDC_TRADE_SIDE);
    m_priceType = Item<QComboBox>(IDC_TRADE_PRICE_TYPE);
    m_price = Item<QLineEdit>(IDC_TRADE_PRICE);
    m_qty = Item<QLineEdit>(IDC_TRADE_QTY);
    m_submit = Item<QPushButton>(IDC_TRADE_SUBMIT);
    m_clear = Item<QPushButton>(IDC_TRADE_CLEAR);
    m_result = Item<QLabel>(IDC_TRADE_RESULT);
    m_account = Item<QLabel>(IDC_TRADE_ACCOUNT);
    m_depth = new VelDepthPanel(this);
    DialogItem::SetId(m_depth, IDC_TRADE_DEPTH);
    // Under the result, level with the form's right-hand side.
    SetLayoutRule(m_depth, {240, 276, 220, VelDepthPainter::Height(), LayoutRule::TopLeft, LayoutRule::Right});
    m_quote = new VelQuoteLine(this);
    DialogItem::SetId(m_quote, IDC_TRADE_QUOTE);
    // Under the code, across the label column and the fields.
    SetLayoutRule(m_quote, {16, 44, 212, 20});

    FillChoices(m_side, QStringLiteral("买入"), QStringLiteral("卖出"));
    FillChoices(m_priceType, QStringLiteral("限价委托"), QStringLiteral("市价委托"));
    SetFieldText(m_code, QStringLiteral("sh600000"));
    SetFieldText(m_price, QStringLiteral("10.00"));
    SetFieldText(m_qty, QStringLiteral("100"));

    if (m_submit)
        connect(m_submit, &QPushButton::clicked, this, &CVelTradePage::OnSubmit);
    if (m_clear)
        connect(m_clear, &QPushButton::clicked, this, &CVelTradePage::OnClear);
    if (m_code)
        connect(m_code, &QLineEdit::textChanged, this, &CVelTradePage::OnCodeEdited);
    // What the trader types or picks by hand wins over a 可卖 still to come.
    for (QLineEdit* field : {m_code, m_qty}) {
        if (field)
            connect(field, &QLineEdit::textEdited, this, [this] { m_sellableWanted = false; });
    }
    for (QLineEdit* field : {m_code, m_price}) {
        if (field)
            connect(field, &QLineEdit::textEdited, this, [this] { m_lastPriceWanted = false; });
    }
    if (m_side)
        connect(m_side, &QComboBox::activated, this, [this] { m_sellableWanted = false; });
    for (QLineEdit* field : {m_price, m_qty}) {
        if (field)
            connect(field, &QLineEdit::textChanged, this, &CVelTradePage::ShowAccountLines);
    }
    for (QComboBox* combo : {m_side, m_priceType}) {
        if (combo)
            connect(combo, &QComboBox::currentIndexChanged, this, &CVelTradePage::ShowAccountLines);
    }
    if (m_side)
        connect(m_side, &QComboBox::currentIndexChanged, this, &CVelTradePage::ShowSideColour);
    ShowSideColour();
    // Enter in the price or the quantity sends the order as 提交委托 does,
    // the confirmation included.
    for (QLineEdit* field : {m_price, m_qty}) {
        if (field)
            connect(field, &QLineEdit::returnPressed, this, &CVelTradePage::OnSubmit);
    }
    if (m_price)
        m_price->installEventFilter(this);
    connect(m_depth, &VelDepthPanel::PriceChosen, this,
            [this](const QString& price, bool) { SetFieldText(m_price, price); });
    connect(m_depth, &VelDepthPanel::CapacityChosen, this, [this] {
        if (const std::optional<int64_t> available = Capacity())
            SetFieldText(m_qty, QString::number(*available));
    });
    for (const ShareButton& share : kShareButtons) {
        const int divisor = share.divisor;
        if (auto* button = Item<QPushButton>(share.id))
            connect(button, &QPushButton::clicked, this, [this, divisor] { TakeShare(divisor); });
        // Wherever the focus is on the page, the edit fields included.
        auto* key = new QShortcut(QKeySequence(Qt::ALT | share.key), this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, divisor] { TakeShare(divisor); });
    }

    LayOutControls();
    return true;
}

void CVelTradePage::OnPageActivated()
{
    const SessionRecord& session = SessionRecord::Instance();
    if (m_account) {
        if (session.HasCounterLogin())
            m_account->setText(
                QStringLiteral("当前账号：%1（委托经 Web 柜台撮合）").arg(QString::fromStdString(session.Account)));
        else
            m_account->setText(QStringLiteral("离线体验模式：仅可浏览行情，下单需先登录柜台账号"));
    }
    RequestBook();
    RequestFunds();
}

void CVelTradePage::OnTick()
{
    // Only the book is polled. The money is asked for on activation and after each order reply.
    RequestBook();
}

void CVelTradePage::Prefill(const QString& code, bool sell, const QString& price)
{
    SetFieldText(m_code, code);
    if (m_side)
        m_side->setCurrentIndex(sell ? 1 : 0);
    if (m_priceType)
        m_priceType->setCurrentIndex(0);
    SetFieldText(m_price, price);
    m_sellableWanted = sell;
    m_lastPriceWanted = price.isEmpty();
    TakeSellable();
    TakeLastPrice();
}

void CVelTradePage::FocusQuantity()
{
    if (!m_qty)
        return;
    m_qty->setFocus(Qt::OtherFocusReason);
    m_qty->selectAll();
}

void CVelTradePage::TakeLastPrice()
{
    if (!m_lastPriceWanted || !Book() || Book()->last <= 0)
        return;
    m_lastPriceWanted = false;
    if (FieldText(m_price).isEmpty())
        StepPrice(0);
}

void CVelTradePage::TakeSellable()
{
    if (!m_sellableWanted || !Selling())
        return;
    if (const std::optional<int64_t> sellable = Capacity())
        SetFieldText(m_qty, QString::number(*sellable));
}

QString CVelTradePage::Code() const
{
    return m_code ? m_code->text().trimmed() : QString();
}

void CVelTradePage::SetCode(const QString& code)
{
    SetFieldText(m_code, code);
}

void CVelTradePage::SetSide(bool sell)
{
    if (m_side)
        m_side->setCurrentIndex(sell ? 1 : 0);
}

bool CVelTradePage::Selling() const
{
    return ChoiceIndex(m_side) == 1;
}

VelOrderForm CVelTradePage::Form() const
{
    VelOrderForm form;
    form.code = FieldText(m_code);
    form.sideIndex = ChoiceIndex(m_side);
    form.priceTypeIndex = ChoiceIndex(m_priceType);
    form.priceText = FieldText(m_price);
    form.qtyText = FieldText(m_qty);
    return form;
}

void CVelTradePage::OnSubmit()
{
    // One order at a time: the confirmation of the last one is still up.
    if (m_confirm)
        return;
    const VelOrderForm form = Form();
    const QString problem = form.CheckMessage(SessionRecord::Instance().HasCounterLogin());
    if (!problem.isEmpty()) {
        SetResult(problem);
        return;
    }
    // Read when the order goes: a save on the settings page counts for the
    // next order.
    if (!ConfigStore::Instance().GetBool(IniKeys::kConfirmOrders)) {
        Send(form);
        return;
    }
    m_confirm = new VelOrderConfirmDlg(this, form.ConfirmText(Book()), form.IsSell());
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm->setWindowModality(Qt::WindowModal);
    // The order confirmed is the one shown: the form cannot change while
    // the dialog holds the window.
    connect(m_confirm, &QDialog::accepted, this, [this, form] { Send(form); });
    m_confirm->open();
}

void CVelTradePage::Send(const VelOrderForm& form)
{
    m_fillOrderId.clear();
    SetResult(QStringLiteral("正在提交委托..."));
    // The page takes no input until the counter answers, so a second click
    // cannot place the order twice.
    VelRequests::UserCounter(this, CounterApi::Request::PlaceOrder,
                             CounterApi::PlaceOrderRequest(SessionRecord::Instance(), form.Ticket()),
                             [this, form](const CounterApi::CounterReply& reply) { OnOrderReply(form, reply); });
}

void CVelTradePage::OnOrderReply(const VelOrderForm& form, const CounterApi::CounterReply& reply)
{
    switch (reply.kind) {
    case CounterApi::CounterReply::Unreachable:
        SetResult(QStringLiteral("提交失败：无法连接柜台（%1）").arg(QString::fromStdString(reply.message)));
        break;
    case CounterApi::CounterReply::OutcomeUnknown:
        // The counter may have taken the order: a trader who reads "failed"
        // and submits again could be filled twice.
        SetResult(QStringLiteral("委托结果未知：%1，请到“复盘”查看委托是否已报，勿重复下单")
                      .arg(QString::fromStdString(reply.message)));
        KsStatusBar::SetCurrentMessage(QStringLiteral("委托结果未知"));
        break;
    case CounterApi::CounterReply::Accepted: {
        const std::string orderId = CounterApi::ReadOrderId(reply.body);
        SetResult(form.AcceptedText(orderId, reply.message));
        KsStatusBar::SetCurrentMessage(QStringLiteral("委托已提交柜台"));
        if (form.IsMarket())
            ShowFillPrice(form.code, orderId, CounterApi::ReadFillPrice(reply.body));
        break;
    }
    case CounterApi::CounterReply::Refused:
        SetResult(QStringLiteral("委托被拒绝：%1").arg(QString::fromStdString(reply.message)));
        KsStatusBar::SetCurrentMessage(QStringLiteral("委托被柜台拒绝"));
        break;
    case CounterApi::CounterReply::SessionEnded:
        // The counter took nothing; the order is the trader's to place again
        // once logged in, never sent again by itself. Funds asked now would
        // be refused the same way.
        SetResult(QStringLiteral("委托未提交：登录已失效"));
        return;
    }
    // Whatever the answer, the money and holdings may have moved.
    RequestFunds();
}

void CVelTradePage::ShowFillPrice(const QString& code, const std::string& orderId, double price)
{
    const QString accepted = m_result ? m_result->text() : QString();
    if (price > 0) {
        SetResult(accepted + QStringLiteral("\r\n成交价格：%1")
                                 .arg(VelCellFormat::Fixed(price, SecurityCode::PriceDecimals(code.toStdString()))));
        return;
    }
    // The answer has no price: the order list has it once the order filled.
    // A later order, or a cleared form, makes this one's price no longer
    // wanted here.
    m_fillOrderId = orderId;
    VelRequests::Counter(this, CounterApi::Request::Orders, CounterApi::OrdersRequest(SessionRecord::Instance()),
                         [this, code, orderId, accepted](const CounterApi::CounterReply& reply) {
                             if (reply.kind != CounterApi::CounterReply::Accepted || m_fillOrderId != orderId)
                                 return;
                             m_fillOrderId.clear();
                             for (const CounterApi::OrderRecord& order : CounterApi::ReadOrders(reply.body)) {
                                 if (order.order_id == orderId && order.has_fills && order.avg_price > 0)
                                     ShowFillPrice(code, orderId, order.avg_price);
                             }
                         },
                         kFillSlot);
}

void CVelTradePage::OnClear()
{
    m_fillOrderId.clear();
    SetFieldText(m_code, QString());
    SetFieldText(m_price, QString());
    SetFieldText(m_qty, QString());
    SetResult(QStringLiteral("已清空委托单"));
}

void CVelTradePage::OnCodeEdited()
{
    if (m_book && SecurityCode::Canonical(FieldText(m_code).toStdString()) != m_bookCode) {
        m_book.reset();
        m_depth->ClearBook();
        m_quote->Clear();
    }
    ShowAccountLines();
    if (isVisible())
        RequestBook();
}

void CVelTradePage::RequestBook()
{
    const QString code = FieldText(m_code);
    // Runs on every edit of the code while the page is visible, so a half-typed code whose board
    // is still unknown has to stop here without a request.
    if (SecurityCode::BoardOf(code.toStdString()) == SecurityCode::Board::Unknown)
        return;
    // The code is captured with the request, because the field may hold another one when the
    // answer arrives; OnBook compares the two.
    VelRequests::Engine(this, EngineApi::QuotesRequest(SessionRecord::Instance(), {code.toStdString()}),
                        [this, code](const EngineApi::EngineReply& reply) { OnBook(code, reply); }, kBookSlot);
}

void CVelTradePage::OnBook(const QString& code, const EngineApi::EngineReply& reply)
{
    const std::string canonical = SecurityCode::Canonical(code.toStdString());
    // The code was changed while its book was on the way: the book of the
    // new one is wanted now, not at the next tick.
    if (canonical != SecurityCode::Canonical(FieldText(m_code).toStdString())) {
        if (isVisible())
            RequestBook();
        return;
    }
    std::vector<EngineApi::QuoteItem> items;
    if (reply.kind == EngineApi::EngineReply::Answered)
        EngineApi::ReadQuoteItems(reply.body, items);
    const EngineApi::QuoteItem* item = EngineApi::FindQuoteItem(items, canonical);
    if (!item) {
        // No book is better than a stale one to trade on.
        m_book.reset();
        m_depth->ClearBook();
        m_quote->Clear();
    } else {
        m_book = *item;
        m_bookCode = canonical;
        m_depth->ShowBook(code, *item);
        m_quote->ShowQuote(code, *item);
        TakeLastPrice();
    }
    ShowAccountLines();
}

void CVelTradePage::RequestFunds()
{
    const SessionRecord& session = SessionRecord::Instance();
    if (!session.HasCounterLogin()) {
        // Without a login the figures of the previous account must not stay on the panel.
        m_funds.reset();
        ShowAccountLines();
        return;
    }
    // Counter returns false when the request was not started because one is still out. Say an
    // order is answered while the activation's request is under way: the flag becomes true,
    // OnFunds shows the first answer and calls here again, this time the request starts and the
    // flag drops to false, so the second answer ends the round.
    m_fundsAgain = !VelRequests::Counter(this, CounterApi::Request::Account, CounterApi::AccountRequest(session),
                                         [this](const CounterApi::CounterReply& reply) { OnFunds(reply); },
                                         kFundsSlot);
}

void CVelTradePage::OnFunds(const CounterApi::CounterReply& reply)
{
    if (reply.kind == CounterApi::CounterReply::Accepted)
        m_funds = CounterApi::ReadAccount(reply.body);
    else
        m_funds.reset();
    // The holdings as they are now, not as last seen, and only once.
    TakeSellable();
    if (m_funds && !m_fundsAgain)
        m_sellableWanted = false;
    ShowAccountLines();
    if (m_fundsAgain)
        RequestFunds();
}

void CVelTradePage::ShowSideColour()
{
    if (KsButton* submit = m_submit ? KsButton::FromWidget(m_submit) : nullptr)
        submit->SetTrend(Selling() ? KsRiseFall::Trend::Falling : KsRiseFall::Trend::Rising);
}

void CVelTradePage::ShowAccountLines()
{
    if (!m_funds || !SessionRecord::Instance().HasCounterLogin()) {
        m_depth->SetAccountLines(QString(), QString());
        return;
    }
    const std::optional<int64_t> qty = Capacity();
    const QString side = Selling() ? QStringLiteral("可卖") : QStringLiteral("可买");
    const QString capacity = qty ? QStringLiteral("%1 %2 股").arg(side).arg(*qty) : side + QStringLiteral(" --");
    m_depth->SetAccountLines(QStringLiteral("可用资金 %1").arg(VelCellFormat::Grouped(m_funds->cash)), capacity);
}

std::optional<int64_t> CVelTradePage::Capacity() const
{
    if (!m_funds || !SessionRecord::Instance().HasCounterLogin())
        return std::nullopt;
    const VelOrderForm form = Form();
    if (form.IsSell())
        return form.SellableQuantity(*m_funds);
    return form.AffordableQuantity(m_funds->cash, Book());
}

void CVelTradePage::TakeShare(int divisor)
{
    const std::optional<int64_t> available = Capacity();
    if (!available)
        return;
    const bool sell = Selling();
    const SecurityCode::Board board = SecurityCode::BoardOf(FieldText(m_code).toStdString());
    const std::optional<int64_t> qty = OrderShare::Quantity(board, sell, *available, divisor);
    if (!qty) {
        KsStatusBar::SetCurrentMessage(sell ? QStringLiteral("可卖数量不足最小委托量")
                                            : QStringLiteral("可买数量不足最小委托量"));
        return;
    }
    SetFieldText(m_qty, QString::number(*qty));
}

// Points into m_book, so the result holds only until the next answer or code change; use it at
// once and do not store it. Callers must expect null whenever no book fits the code in the field.
const EngineApi::QuoteItem* CVelTradePage::Book() const
{
    if (!m_book || m_bookCode != SecurityCode::Canonical(FieldText(m_code).toStdString()))
        return nullptr;
    return &*m_book;
}

bool CVelTradePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_price && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepPrice(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return KsPageBase::eventFilter(watched, event);
}

void CVelTradePage::StepPrice(int steps)
{
    const int decimals = SecurityCode::PriceDecimals(FieldText(m_code).toStdString());
    const double tick = decimals == 3 ? 0.001 : 0.01;
    const EngineApi::QuoteItem* book = Book();
    bool typed = false;
    double price = FieldText(m_price).toDouble(&typed);
    if (!typed || price <= 0) {
        if (!book || book->last <= 0)
            return;
        price = book->last;
        steps = 0;
    }
    // Onto the grid first, so a typed 10.005 steps to 10.01 or 10.00.
    price = (std::round(price / tick) + steps) * tick;
    if (book && book->limit_up > 0)
        price = std::min(price, book->limit_up);
    if (book && book->limit_down > 0)
        price = std::max(price, book->limit_down);
    if (price > 0)
        SetFieldText(m_price, QString::number(price, 'f', decimals));
}

void CVelTradePage::SetResult(const QString& text)
{
    if (m_result)
        m_result->setText(text);
}

