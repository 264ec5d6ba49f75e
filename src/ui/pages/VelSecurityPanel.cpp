#include "ui/pages/VelSecurityPanel.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "api/SecurityCode.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelDepthPainter.h"
#include "ui/pages/VelChangeColors.h"
#include "ui/pages/VelDepthPanel.h"
#include "ui/pages/VelQuoteSummaryPainter.h"
#include "ui/pages/VelTicksList.h"
#include "ui/platform/DialogItem.h"
#include "ui/requests/VelRequests.h"
#include "ui/res/ResourceIds.h"

namespace {

constexpr char kQuoteSlot[] = "security-quote";
constexpr char kTradesSlot[] = "security-trades";
constexpr int kGap = 8;
constexpr int kButtonHeight = 26;

QPushButton* OrderButton(QWidget* parent, const QString& text, int id, bool primary)
{
    auto* button = new QPushButton(text, parent);
    DialogItem::SetId(button, id);
    KsButton::Attach(button, primary);
    return button;
}

// 手 of 100 shares; an odd lot (Beijing and STAR take any number of
// shares) keeps its hundredths.
QString Lots(double lots)
{
    return VelCellFormat::Fixed(lots, lots == std::floor(lots) ? 0 : 2);
}

KsRiseFall::Trend SideTrend(const std::string& side)
{
    if (side == "B")
        return KsRiseFall::Trend::Rising;
    if (side == "S")
        return KsRiseFall::Trend::Falling;
    return KsRiseFall::Trend::Flat;
}

} // namespace

VelSecurityPanel::VelSecurityPanel(QWidget* parent)
    : QWidget(parent),
      m_book(new VelDepthPanel(this)),
      m_buy(OrderButton(this, QStringLiteral("买入"), IDC_CONTRACT_BUY, true)),
      m_sell(OrderButton(this, QStringLiteral("卖出"), IDC_CONTRACT_SELL, false)),
      m_trades(new VelTicksList(this))
{
    DialogItem::SetId(m_trades, IDC_CONTRACT_TRADES);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_book, &VelDepthPanel::PriceChosen, this,
            [this](const QString& price, bool ask) { emit OrderRequested(m_code, !ask, price); });
    connect(m_buy, &QPushButton::clicked, this, [this] { emit OrderRequested(m_code, false, LastPrice()); });
    connect(m_sell, &QPushButton::clicked, this, [this] { emit OrderRequested(m_code, true, LastPrice()); });
    ShowUnknown();
}

void VelSecurityPanel::ShowCode(const QString& code)
{
    if (code == m_code)
        return;
    m_code = code;
    ShowUnknown();
    m_trades->SetRows({});
    if (isVisible())
        Refresh();
}

void VelSecurityPanel::Refresh()
{
    const QString code = m_code;
    if (SecurityCode::Canonical(code.toStdString()).empty())
        return;
    VelRequests::Engine(this, EngineApi::QuotesRequest(SessionRecord::Instance(), {code.toStdString()}),
                        [this, code](const EngineApi::EngineReply& reply) { OnQuote(code, reply); }, kQuoteSlot);
    if (!IsIndex())
        RequestTrades();
}

void VelSecurityPanel::RequestTrades()
{
    const QString code = m_code;
    VelRequests::Engine(this, EngineApi::TicksRequest(SessionRecord::Instance(), code.toStdString(), kTrades),
                        [this, code](const EngineApi::EngineReply& reply) { OnTrades(code, reply); }, kTradesSlot);
}

void VelSecurityPanel::OnTrades(const QString& code, const EngineApi::EngineReply& reply)
{
    if (code != m_code) {
        if (isVisible() && !IsIndex())
            RequestTrades();
        return;
    }
    std::vector<EngineApi::TickItem> items;
    if (reply.kind == EngineApi::EngineReply::Answered)
        EngineApi::ReadTicks(reply.body, items);
    const int decimals = SecurityCode::PriceDecimals(code.toStdString());
    // Until the quote brings 昨收 the prices stay plain.
    const double preClose = m_quote ? m_quote->pre_close : 0;
    std::vector<VelTicksView::Row> rows;
    rows.reserve(items.size());
    for (const EngineApi::TickItem& item : items) {
        rows.push_back({QString::fromStdString(item.time), VelCellFormat::Fixed(item.price, decimals),
                        Lots(item.vol), QString::fromStdString(item.side),
                        VelChangeColors::Against(item.price, preClose, decimals), SideTrend(item.side)});
    }
    m_trades->SetRows(std::move(rows));
}

bool VelSecurityPanel::IsIndex() const
{
    return SecurityCode::BoardOf(m_code.toStdString()) == SecurityCode::Board::Index;
}

void VelSecurityPanel::OnQuote(const QString& code, const EngineApi::EngineReply& reply)
{
    // Another code was chosen while this answer was on its way: its own
    // quote is wanted now, not at the next tick.
    if (code != m_code) {
        if (isVisible())
            Refresh();
        return;
    }
    std::vector<EngineApi::QuoteItem> items;
    if (reply.kind == EngineApi::EngineReply::Answered)
        EngineApi::ReadQuoteItems(reply.body, items);
    const EngineApi::QuoteItem* item = EngineApi::FindQuoteItem(items, code.toStdString());
    // A failed refresh clears the panel: a price that is no longer live is
    // no price to order at.
    if (!item) {
        ShowUnknown();
        return;
    }
    m_quote = *item;
    m_summary = VelQuoteSummary::Of(code, *item);
    m_book->ShowBook(code, *item);
    update();
}

void VelSecurityPanel::ShowUnknown()
{
    m_quote.reset();
    m_summary = VelQuoteSummary::Unknown(m_code);
    m_book->ClearBook();
    const bool traded = !IsIndex();
    for (QWidget* part : {static_cast<QWidget*>(m_book), static_cast<QWidget*>(m_buy), static_cast<QWidget*>(m_sell),
                          static_cast<QWidget*>(m_trades)})
        part->setVisible(traded);
    LayOut();
    update();
}

QString VelSecurityPanel::LastPrice() const
{
    if (!m_quote || !(m_quote->last > 0))
        return QString();
    return VelCellFormat::Fixed(m_quote->last, SecurityCode::PriceDecimals(m_code.toStdString()));
}

void VelSecurityPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KsPageBase::PaintBackground(painter, rect());
    VelQuoteSummaryPainter::Paint(painter, QRect(0, 0, width(), VelQuoteSummaryPainter::Height(m_summary)),
                                  m_summary);
}

void VelSecurityPanel::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void VelSecurityPanel::LayOut()
{
    const int bookTop = VelQuoteSummaryPainter::Height(m_summary);
    m_book->setGeometry(0, bookTop, width(), VelDepthPainter::BookHeight());
    const int buttonsTop = m_book->geometry().bottom() + 1 + kGap;
    const int half = (width() - kGap) / 2;
    m_buy->setGeometry(0, buttonsTop, half, kButtonHeight);
    m_sell->setGeometry(width() - half, buttonsTop, half, kButtonHeight);
    const int tradesTop = buttonsTop + kButtonHeight + kGap;
    m_trades->setGeometry(0, tradesTop, width(), std::max(0, height() - tradesTop));
}
