#include "ui/pages/VelDepthPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsTheme.h"

namespace VelDepthPainter {

namespace {

constexpr int kRowHeight = 20;
// Between 卖一 and 买一: a gap with the dividing line in its middle.
constexpr int kSideGap = 8;
// Between 买五 and the limit line.
constexpr int kInfoGap = 6;
constexpr int kInfoLines = 3;
constexpr int kHalf = VelDepthView::kRows / 2;
constexpr int kNameWidth = 40;
constexpr int kPad = 6;

const char* const kNames[VelDepthView::kRows] = {"卖五", "卖四", "卖三", "卖二", "卖一",
                                                 "买一", "买二", "买三", "买四", "买五"};

int InfoTop(const QRect& rect)
{
    return rect.top() + VelDepthView::kRows * kRowHeight + kSideGap + kInfoGap;
}

QRect InfoLine(const QRect& rect, int line)
{
    return QRect(rect.left(), InfoTop(rect) + line * kRowHeight, rect.width(), kRowHeight);
}

} // namespace

int Height()
{
    return BookHeight() + (kInfoLines - 1) * kRowHeight;
}

int BookHeight()
{
    return VelDepthView::kRows * kRowHeight + kSideGap + kInfoGap + kRowHeight;
}

QRect RowRect(const QRect& rect, int row)
{
    // Rows from kHalf on move down by the gap: row 4 starts at 80 and row 5 at 5 × 20 + 8 = 108,
    // which leaves pixels 100 to 107 to neither side.
    const int top = rect.top() + row * kRowHeight + (row >= kHalf ? kSideGap : 0);
    return QRect(rect.left(), top, rect.width(), kRowHeight);
}

QRect CapacityRect(const QRect& rect)
{
    return InfoLine(rect, 2);
}

int RowAt(const QRect& rect, const QPoint& point)
{
    for (int row = 0; row < VelDepthView::kRows; ++row) {
        if (RowRect(rect, row).contains(point))
            return row;
    }
    // Reached for the gap between the sides, the lines under the levels and points outside the
    // panel.
    return -1;
}

void Paint(QPainter& painter, const QRect& rect, const VelDepthView& view, const QFont& font)
{
    const KsPalette& p = KsTheme::Palette();
    painter.save();
    KsPageBase::PaintBackground(painter, rect);
    painter.setFont(font);

    // Price in the middle, 手 at the right edge.
    const int priceRight = rect.left() + kNameWidth + (rect.width() - kNameWidth) * 3 / 5;
    for (int row = 0; row < VelDepthView::kRows; ++row) {
        const QRect line = RowRect(rect, row);
        if (row == view.hovered)
            painter.fillRect(line, p.ButtonHoverBackground);
        const QRect inner = line.adjusted(kPad, 0, -kPad, 0);
        painter.setPen(p.TextSecondary);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kNames[row]));
        painter.setPen(KsRiseFall::TextOn(view.trends[row], p.Text));
        painter.drawText(QRect(inner.left(), inner.top(), priceRight - inner.left(), inner.height()),
                         Qt::AlignRight | Qt::AlignVCenter, view.prices[row]);
        painter.setPen(p.Text);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, view.lots[row]);
    }
    painter.setPen(p.Border);
    const int divider = rect.top() + kHalf * kRowHeight + kSideGap / 2;
    painter.drawLine(rect.left(), divider, rect.right(), divider);

    const QRect limits = InfoLine(rect, 0).adjusted(kPad, 0, -kPad, 0);
    const QRect left(limits.left(), limits.top(), limits.width() / 2, limits.height());
    const QRect right(limits.left() + limits.width() / 2, limits.top(), limits.width() - limits.width() / 2,
                      limits.height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const QString up = QString::fromUtf8("涨停 ");
    const QString down = QString::fromUtf8("跌停 ");
    const QFontMetrics metrics(font);
    painter.setPen(p.TextSecondary);
    painter.drawText(left, flags, up);
    painter.drawText(right, flags, down);
    painter.setPen(KsRiseFall::TextOn(KsRiseFall::Trend::Rising, p.TextSecondary));
    painter.drawText(left.adjusted(metrics.horizontalAdvance(up), 0, 0, 0), flags, view.limitUp);
    painter.setPen(KsRiseFall::TextOn(KsRiseFall::Trend::Falling, p.TextSecondary));
    painter.drawText(right.adjusted(metrics.horizontalAdvance(down), 0, 0, 0), flags, view.limitDown);
    painter.setPen(p.Text);
    painter.drawText(InfoLine(rect, 1).adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, view.cashLine);
    painter.drawText(CapacityRect(rect).adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     view.capacityLine);
    painter.restore();
}

} // namespace VelDepthPainter
