#include "ui/windows/VelKeyTablePainter.h"

#include "ui/kit/KsTheme.h"

#include <QPainter>

namespace VelKeyTablePainter {

namespace {

constexpr int kRowHeight = 26;
constexpr int kKeyWidth = 150;
constexpr int kActionWidth = 300;
constexpr int kMargin = 12;

} // namespace

QSize SizeFor(const std::vector<VelKeyText>& table)
{
    return QSize(kKeyWidth + kActionWidth + 2 * kMargin,
                 static_cast<int>(table.size() + 1) * kRowHeight + 2 * kMargin);
}

void Paint(QPainter& painter, const QSize& size, const std::vector<VelKeyText>& table)
{
    const KsPalette& palette = KsTheme::Palette();
    painter.fillRect(QRect(QPoint(0, 0), size), palette.Background);
    const auto row = [&](int i) { return QRect(kMargin, kMargin + i * kRowHeight, kKeyWidth + kActionWidth, kRowHeight); };
    const auto draw = [&](const QRect& r, const QString& keys, const QString& action) {
        painter.drawText(QRect(r.left() + 8, r.top(), kKeyWidth - 8, r.height()), Qt::AlignVCenter | Qt::AlignLeft, keys);
        painter.drawText(QRect(r.left() + kKeyWidth, r.top(), kActionWidth - 8, r.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, action);
    };
    painter.fillRect(row(0), palette.GridHeaderBackground);
    painter.setFont(KsTheme::Font(13, true));
    painter.setPen(palette.GridHeaderText);
    draw(row(0), QStringLiteral("按键"), QStringLiteral("作用"));
    painter.setFont(KsTheme::Font(13, false));
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const QRect r = row(i + 1);
        painter.fillRect(r, i % 2 ? palette.GridAltRowBackground : palette.GridRowBackground);
        painter.setPen(palette.GridText);
        draw(r, QString::fromUtf8(table[i].keys), QString::fromUtf8(table[i].action));
    }
    painter.setPen(palette.Border);
    painter.drawRect(QRect(kMargin, kMargin, kKeyWidth + kActionWidth, static_cast<int>(table.size() + 1) * kRowHeight)
                         .adjusted(0, 0, -1, -1));
}

} // namespace VelKeyTablePainter
