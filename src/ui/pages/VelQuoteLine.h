#pragma once

#include <QString>
#include <QWidget>

#include "api/EngineApi.h"
#include "ui/kit/KsRiseFall.h"

class QPaintEvent;

// The line under 股票代码 on 交易: the code's name, last price and change
// from its book, so that the trader sees what the ticket is about to trade.
// The price and the change take the rising or falling colour of the chosen
// scheme, read at each paint. Empty while no book is known.
class VelQuoteLine final : public QWidget {
    Q_OBJECT
public:
    explicit VelQuoteLine(QWidget* parent);

    // The line of `code` from its quote item.
    void ShowQuote(const QString& code, const EngineApi::QuoteItem& item);
    void Clear();

    const QString& Name() const { return m_name; }
    const QString& Last() const { return m_last; }
    const QString& Change() const { return m_change; }
    KsRiseFall::Trend Trend() const { return m_trend; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_last;
    QString m_change;
    KsRiseFall::Trend m_trend = KsRiseFall::Trend::Flat;
};
