#include "ui/pages/VelQuoteSummaryPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsTheme.h"

namespace VelQuoteSummaryPainter {

namespace {

constexpr int kPad = 6;
constexpr int kNameHeight = 24;
constexpr int kPriceHeight = 32;
constexpr int kFieldHeight = 20;
constexpr int kBottomGap = 6;
constexpr int kTextHeight = 13;
constexpr int kPriceTextHeight = 22;

int FieldLines(const VelQuoteSummary& summary)
{
    return static_cast<int>(summary.fields.size() + 1) / 2;
}

} // namespace

int Height(const VelQuoteSummary& summary)
{
    return kNameHeight + kPriceHeight + FieldLines(summary) * kFieldHeight + kBottomGap;
}

void Paint(QPainter& painter, const QRect& rect, const VelQuoteSummary& summary)
{
    const KsPalette& p = KsTheme::Palette();
    painter.save();
    KsPageBase::PaintBackground(painter, rect);
    const QRect inner = rect.adjusted(kPad, 0, -kPad, 0);
    const int flags = Qt::AlignVCenter | Qt::AlignLeft;

    const QRect nameLine(inner.left(), rect.top(), inner.width(), kNameHeight);
    const QFont& bold = KsTheme::Font(kTextHeight, true);
    painter.setFont(bold);
    painter.setPen(p.Text);
    painter.drawText(nameLine, flags, summary.name);
    const int codeLeft = summary.name.isEmpty() ? 0 : QFontMetrics(bold).horizontalAdvance(summary.name) + kPad;
    painter.setFont(KsTheme::Font(kTextHeight, false));
    painter.setPen(p.TextSecondary);
    painter.drawText(nameLine.adjusted(codeLeft, 0, 0, 0), flags, summary.code);

    const QColor moved = KsRiseFall::TextOn(summary.trend, p.Text);
    const QRect priceLine(inner.left(), nameLine.bottom() + 1, inner.width(), kPriceHeight);
    const QFont& large = KsTheme::Font(kPriceTextHeight, true);
    painter.setFont(large);
    painter.setPen(moved);
    painter.drawText(priceLine, flags, summary.last);
    painter.setFont(KsTheme::Font(kTextHeight, false));
    painter.drawText(priceLine, Qt::AlignVCenter | Qt::AlignRight,
                     summary.change + QStringLiteral("  ") + summary.changePercent);

    const int half = inner.width() / 2;
    const QFontMetrics metrics(painter.font());
    for (size_t i = 0; i < summary.fields.size(); ++i) {
        const VelQuoteSummary::Field& field = summary.fields[i];
        const int line = static_cast<int>(i / 2);
        const int left = inner.left() + (i % 2 ? half : 0);
        const QRect cell(left, priceLine.bottom() + 1 + line * kFieldHeight, half - kPad, kFieldHeight);
        painter.setPen(p.TextSecondary);
        painter.drawText(cell, flags, field.label);
        painter.setPen(KsRiseFall::TextOn(field.trend, p.Text));
        painter.drawText(cell.adjusted(metrics.horizontalAdvance(field.label) + kPad, 0, 0, 0),
                         Qt::AlignVCenter | Qt::AlignRight, field.value);
    }
    painter.restore();
}

} // namespace VelQuoteSummaryPainter
