#pragma once

#include <QWidget>

#include "api/EngineApi.h"
#include "ui/pages/VelDepthPainter.h"

class QMouseEvent;
class QPaintEvent;

// The order book beside the order form: five levels a side for one code,
// the day's limits and the account's money for the order being typed. A
// click on a level with a price offers that price (PriceChosen), in the
// code's own decimals, and says whether it was on the ask side; a click on
// the 可买 or 可卖 line offers that quantity (CapacityChosen).
class VelDepthPanel final : public QWidget {
    Q_OBJECT
public:
    explicit VelDepthPanel(QWidget* parent);

    // The book of `code` from its quote item.
    void ShowBook(const QString& code, const EngineApi::QuoteItem& item);
    // No book known: every level and limit shows "--".
    void ClearBook();
    // The two account lines; empty texts hide them.
    void SetAccountLines(const QString& cash, const QString& capacity);

    const VelDepthView& View() const { return m_view; }

signals:
    void PriceChosen(const QString& price, bool ask);
    void CapacityChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool OnCapacity(const QPoint& point) const;
    void SetHovered(int row, bool onCapacity);

    VelDepthView m_view;
};
