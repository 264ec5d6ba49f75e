#include "ui/pages/VelTicksPainter.h"

#include <QPainter>

#include <algorithm>

#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsTheme.h"

namespace VelTicksPainter {

namespace {

constexpr int kRowHeight = 20;
constexpr int kPad = 6;
// The side's letter after the 手, in a column of its own.
constexpr int kSideWidth = 14;

struct Columns {
    QRect time;
    QRect price;
    QRect lots;
    QRect side;
};

Columns ColumnsOf(const QRect& line)
{
    const QRect inner = line.adjusted(kPad, 0, -kPad, 0);
    const int third = (inner.width() - kSideWidth) / 3;
    return {QRect(inner.left(), inner.top(), third, inner.height()),
            QRect(inner.left() + third, inner.top(), third, inner.height()),
            QRect(inner.left() + 2 * third, inner.top(), inner.width() - kSideWidth - 2 * third, inner.height()),
            QRect(inner.right() + 1 - kSideWidth, inner.top(), kSideWidth, inner.height())};
}

} // namespace

int VisibleRows(int height)
{
    return std::max(0, height / kRowHeight - 1);
}

void Paint(QPainter& painter, const QRect& rect, const VelTicksView& view, const QFont& font)
{
    const KsPalette& p = KsTheme::Palette();
    painter.save();
    KsPageBase::PaintBackground(painter, rect);
    painter.setFont(font);

    const QRect heading(rect.left(), rect.top(), rect.width(), kRowHeight);
    const Columns head = ColumnsOf(heading);
    painter.setPen(p.TextSecondary);
    painter.drawText(head.time, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("时间"));
    painter.drawText(head.price, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("价格"));
    painter.drawText(head.lots, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("手"));
    painter.setPen(p.Border);
    painter.drawLine(rect.left(), heading.bottom(), rect.right(), heading.bottom());

    if (view.rows.empty()) {
        painter.setPen(p.HintText);
        painter.drawText(rect.adjusted(0, kRowHeight, 0, 0), Qt::AlignCenter, QStringLiteral("暂无成交"));
    }
    const int shown = VisibleRows(rect.height());
    for (int i = 0; i < shown && view.first + i < static_cast<int>(view.rows.size()); ++i) {
        const VelTicksView::Row& row = view.rows[view.first + i];
        const Columns cells = ColumnsOf(QRect(rect.left(), heading.bottom() + 1 + i * kRowHeight, rect.width(), kRowHeight));
        painter.setPen(p.TextSecondary);
        painter.drawText(cells.time, Qt::AlignLeft | Qt::AlignVCenter, row.time);
        painter.setPen(KsRiseFall::TextOn(row.priceTrend, p.Text));
        painter.drawText(cells.price, Qt::AlignRight | Qt::AlignVCenter, row.price);
        painter.setPen(KsRiseFall::TextOn(row.sideTrend, p.Text));
        painter.drawText(cells.lots, Qt::AlignRight | Qt::AlignVCenter, row.lots);
        painter.drawText(cells.side, Qt::AlignRight | Qt::AlignVCenter, row.side);
    }
    if (view.focused) {
        painter.setPen(p.Accent);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

} // namespace VelTicksPainter
