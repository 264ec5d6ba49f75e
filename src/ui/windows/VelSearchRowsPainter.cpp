/*
 * Draws the list of matches as three columns, code, name and type, from the top of the given area
 * down. It holds no state: the caller passes the rows and the selection on each paint, and colours
 * and font come from the theme at that moment.
 */
#include "ui/windows/VelSearchRowsPainter.h"

#include "ui/kit/KsTheme.h"

#include <QPainter>

namespace VelSearchRowsPainter {

// An unknown type that is not empty is shown as it came.
QString TypeText(const std::string& type)
{
    if (type == "stock")
        return QStringLiteral("股票");
    if (type == "fund")
        return QStringLiteral("基金");
    if (type == "index")
        return QStringLiteral("指数");
    return type.empty() ? QStringLiteral("代码") : QString::fromStdString(type);
}

void Paint(QPainter& painter, const QRect& area, const std::vector<SecurityDirectory::Item>& rows, int selected)
{
    const KsPalette& palette = KsTheme::Palette();
    painter.fillRect(area, palette.GridRowBackground);
    painter.setFont(KsTheme::Font(13, false));
    const int codeWidth = 96;
    const int typeWidth = 48;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const QRect row(area.left(), area.top() + i * kRowHeight, area.width(), kRowHeight);
        // A last row that fits only in part is still drawn: in an area 60 high, rows start at 0,
        // 24 and 48, and the loop stops at 72.
        if (row.top() >= area.bottom())
            break;
        // A selection of -1 matches no row, so nothing is highlighted.
        if (i == selected)
            painter.fillRect(row, palette.GridSelectedBackground);
        const QRect text = row.adjusted(10, 0, -10, 0);
        // Set again for each row, because the type column of the row before left the secondary
        // colour in the painter.
        painter.setPen(palette.GridText);
        painter.drawText(QRect(text.left(), text.top(), codeWidth, text.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(rows[i].code));
        // The name gets what the fixed columns leave: in an area 328 wide, 308 - 96 - 48 = 164
        // pixels, with longer names cut by an ellipsis.
        const QRect name(text.left() + codeWidth, text.top(), text.width() - codeWidth - typeWidth, text.height());
        painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(QString::fromStdString(rows[i].name), Qt::ElideRight,
                                                          name.width()));
        painter.setPen(palette.TextSecondary);
        painter.drawText(QRect(text.right() - typeWidth, text.top(), typeWidth, text.height()),
                         Qt::AlignVCenter | Qt::AlignRight, TypeText(rows[i].type));
    }
}

} // namespace VelSearchRowsPainter
