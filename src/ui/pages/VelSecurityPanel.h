#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "api/EngineApi.h"
#include "ui/pages/VelQuoteSummary.h"

class QPaintEvent;
class QPushButton;
class QResizeEvent;
class VelDepthPanel;
class VelTicksList;

// The security beside the chart on 合约, live: its quote summary, its
// five-level book, the 买入 / 卖出 buttons and its last trades, one under
// the other. The page refreshes it once a second while it is shown, with
// background requests in slots of their own (the quote, the trades), so a
// slow engine never blocks the page and a reply still on its way makes the
// next tick skip its turn.
//
// An index is quoted, never traded: for one the panel shows the summary
// alone, without book, buttons or trades.
//
// A click on an ask price asks for an order to buy at that price, on a bid
// price to sell; the buttons ask at the last price (empty while it is not
// known). Each request names the code the panel shows.
class VelSecurityPanel final : public QWidget {
    Q_OBJECT
public:
    explicit VelSecurityPanel(QWidget* parent);

    // The code followed from now on (as typed; empty for none). What was
    // shown of another code goes at once; a shown panel asks at once.
    void ShowCode(const QString& code);
    QString Code() const { return m_code; }
    // Asks for the quote and the trades, each unless its last request is
    // still on its way.
    void Refresh();

    bool IsIndex() const;
    const VelQuoteSummary& Summary() const { return m_summary; }
    VelDepthPanel* Book() const { return m_book; }
    QPushButton* BuyButton() const { return m_buy; }
    QPushButton* SellButton() const { return m_sell; }
    VelTicksList* Trades() const { return m_trades; }
    // How many of the last trades the panel asks for.
    static constexpr int kTrades = 50;

signals:
    void OrderRequested(const QString& code, bool sell, const QString& price);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnQuote(const QString& code, const EngineApi::EngineReply& reply);
    void RequestTrades();
    void OnTrades(const QString& code, const EngineApi::EngineReply& reply);
    void ShowUnknown();
    // The last price in the code's decimals; empty while unknown.
    QString LastPrice() const;
    void LayOut();

    QString m_code;
    VelQuoteSummary m_summary;
    std::optional<EngineApi::QuoteItem> m_quote;
    VelDepthPanel* m_book;
    QPushButton* m_buy;
    QPushButton* m_sell;
    VelTicksList* m_trades;
};
