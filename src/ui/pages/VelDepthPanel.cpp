#include "ui/pages/VelDepthPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "api/SecurityCode.h"
#include "ui/pages/VelChangeColors.h"

namespace {

constexpr const char* kNone = "--";

QString Price(double price, int decimals)
{
    return price > 0 ? QString::number(price, 'f', decimals) : QString::fromLatin1(kNone);
}

// An empty level shows no volume; a priced level whose volume is 0 or was
// not sent shows "--", since "0" would claim a book with nothing in it.
QString Lots(double price, double shares)
{
    if (!(price > 0))
        return {};
    return shares > 0 ? QString::number(static_cast<long long>(shares / 100)) : QString::fromLatin1(kNone);
}

} // namespace

VelDepthPanel::VelDepthPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    resize(width(), VelDepthPainter::Height());
    ClearBook();
}

void VelDepthPanel::ShowBook(const QString& code, const EngineApi::QuoteItem& item)
{
    const int decimals = SecurityCode::PriceDecimals(code.toStdString());
    constexpr int half = VelDepthView::kRows / 2;
    for (int level = 1; level <= half; ++level) {
        // 卖五 at the top, down to 卖一; then 买一 down to 买五.
        const int ask = half - level;
        const int bid = half + level - 1;
        m_view.prices[ask] = Price(item.Ask(level), decimals);
        m_view.lots[ask] = Lots(item.Ask(level), item.AskVolume(level));
        m_view.prices[bid] = Price(item.Bid(level), decimals);
        m_view.lots[bid] = Lots(item.Bid(level), item.BidVolume(level));
        m_view.trends[ask] = VelChangeColors::Against(item.Ask(level), item.pre_close, decimals);
        m_view.trends[bid] = VelChangeColors::Against(item.Bid(level), item.pre_close, decimals);
    }
    m_view.limitUp = Price(item.limit_up, decimals);
    m_view.limitDown = Price(item.limit_down, decimals);
    update();
}

void VelDepthPanel::ClearBook()
{
    m_view.prices.fill(QString::fromLatin1(kNone));
    m_view.lots.fill(QString());
    m_view.trends.fill(KsRiseFall::Trend::Flat);
    m_view.limitUp = QString::fromLatin1(kNone);
    m_view.limitDown = QString::fromLatin1(kNone);
    update();
}

void VelDepthPanel::SetAccountLines(const QString& cash, const QString& capacity)
{
    if (m_view.cashLine == cash && m_view.capacityLine == capacity)
        return;
    m_view.cashLine = cash;
    m_view.capacityLine = capacity;
    update();
}

void VelDepthPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VelDepthPainter::Paint(painter, rect(), m_view, font());
}

void VelDepthPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = VelDepthPainter::RowAt(rect(), point);
    SetHovered(row >= 0 && m_view.lots[row].isEmpty() ? -1 : row, OnCapacity(point));
}

void VelDepthPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int row = VelDepthPainter::RowAt(rect(), point);
    // Only a level that holds orders has a price to offer.
    if (row >= 0 && !m_view.lots[row].isEmpty())
        emit PriceChosen(m_view.prices[row], row < VelDepthView::kRows / 2);
    else if (OnCapacity(point))
        emit CapacityChosen();
}

void VelDepthPanel::leaveEvent(QEvent*)
{
    SetHovered(-1, false);
}

bool VelDepthPanel::OnCapacity(const QPoint& point) const
{
    return !m_view.capacityLine.isEmpty() && VelDepthPainter::CapacityRect(rect()).contains(point);
}

void VelDepthPanel::SetHovered(int row, bool onCapacity)
{
    setCursor(row >= 0 || onCapacity ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row == m_view.hovered)
        return;
    m_view.hovered = row;
    update();
}
