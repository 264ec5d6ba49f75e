/*
 * Holds one quote as ready-made strings and paints them as a name followed by its figures.
 * ShowQuote and Clear set the strings and the trend, then ask for a repaint; an empty m_name tells
 * paintEvent to draw the background alone.
 */
#include "ui/pages/VelQuoteLine.h"

#include <QFontMetrics>
#include <QPainter>

#include "api/SecurityCode.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelCellFormat.h"
#include "ui/pages/VelChangeColors.h"

namespace {

constexpr int kGap = 12;

} // namespace

VelQuoteLine::VelQuoteLine(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the widget before a paint, so paintEvent has to fill the whole rect
    // first, even when there is no text.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VelQuoteLine::ShowQuote(const QString& code, const EngineApi::QuoteItem& item)
{
    const int decimals = SecurityCode::PriceDecimals(code.toStdString());
    m_name = item.name.empty() ? code : QString::fromStdString(item.name);
    m_last = item.last > 0 ? VelCellFormat::Fixed(item.last, decimals) : QStringLiteral("--");
    m_change = item.last > 0 ? VelCellFormat::SignedPercent(item.change_pct) : QStringLiteral("--");
    // By the sign of the change, as the watchlist colours 现价 and 涨跌幅.
    m_trend = VelChangeColors::OfSign(item.change, decimals);
    update();
}

void VelQuoteLine::Clear()
{
    m_name.clear();
    m_last.clear();
    m_change.clear();
    m_trend = KsRiseFall::Trend::Flat;
    update();
}

void VelQuoteLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KsPageBase::PaintBackground(painter, rect());
    if (m_name.isEmpty())
        return;
    const KsPalette& p = KsTheme::Palette();
    const QFontMetrics metrics(font());
    const QString figures = m_last + QStringLiteral("  ") + m_change;
    const int figuresWidth = metrics.horizontalAdvance(figures);
    // A long name gives way to the figures, which are what the line is for.
    const QString name = metrics.elidedText(m_name, Qt::ElideRight, qMax(0, width() - figuresWidth - kGap));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    painter.setPen(p.Text);
    painter.drawText(rect(), flags, name);
    painter.setPen(KsRiseFall::TextOn(m_trend, p.Text));
    // Measured on the elided name, so the figures follow what was drawn and not the full name.
    painter.drawText(rect().adjusted(metrics.horizontalAdvance(name) + kGap, 0, 0, 0), flags, figures);
}
