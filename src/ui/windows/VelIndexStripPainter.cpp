#include "ui/windows/VelIndexStripPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/KsTheme.h"

namespace VelIndexStripPainter {

namespace {

constexpr int kPad = 8;
// The widest slot text: 深证成指 stands above ten thousand.
const char* const kWidest = "深证 88888.88 +88.88%";

} // namespace

int Width(const QFont& font)
{
    const int slot = QFontMetrics(font).horizontalAdvance(QString::fromUtf8(kWidest)) + 2 * kPad;
    return slot * VelIndexCodes::kCount;
}

QRect SlotRect(const QRect& rect, int slot)
{
    const int w = rect.width() / VelIndexCodes::kCount;
    return QRect(rect.left() + slot * w, rect.top(), w, rect.height());
}

int SlotAt(const QRect& rect, const QPoint& point)
{
    for (int slot = 0; slot < VelIndexCodes::kCount; ++slot) {
        if (SlotRect(rect, slot).contains(point))
            return slot;
    }
    return -1;
}

void Paint(QPainter& painter, const QRect& rect, const VelIndexStripView& view, const QFont& font)
{
    const KsPalette& p = KsTheme::Palette();
    painter.save();
    painter.fillRect(rect, p.StatusBackground);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (int i = 0; i < VelIndexCodes::kCount; ++i) {
        const VelIndexStripView::Slot& slot = view.entries[i];
        const QRect box = SlotRect(rect, i);
        if (i == view.hovered)
            painter.fillRect(box, p.ButtonHoverBackground);
        const QRect text = box.adjusted(kPad, 0, -kPad, 0);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter.setPen(p.StatusText);
        painter.drawText(text, flags, slot.name);
        const QString figures = slot.percent.isEmpty() ? slot.level : slot.level + QLatin1Char(' ') + slot.percent;
        painter.setPen(KsRiseFall::TextOn(slot.trend, p.StatusText));
        painter.drawText(text.adjusted(metrics.horizontalAdvance(slot.name + QLatin1Char(' ')), 0, 0, 0), flags,
                         figures);
    }
    painter.restore();
}

} // namespace VelIndexStripPainter
