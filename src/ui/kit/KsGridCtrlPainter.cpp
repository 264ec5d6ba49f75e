#include "ui/kit/KsGridCtrlPainter.h"

#include "ui/kit/KsGridMetrics.h"
#include "ui/kit/KsTheme.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringView>

#include <algorithm>
#include <cmath>

namespace {

// The characters numbers are written with in the cells.
constexpr QStringView kNumberCharacters = u"0123456789.+-%:";

// True when `text` is all number characters and fits in `width` pixels
// even were each as wide as the widest of them: such a text needs no
// measuring to know it is not cut. Measuring costs as much as drawing, and
// a grid repaints hundreds of number cells at a time.
bool SurelyFits(const QPainter& painter, const QString& text, int width)
{
    // Compared as a font, not by its key: the key is a text built anew at
    // each call.
    static QFont measuredFont;
    static qreal widest = 0;
    const QFont& font = painter.font();
    if (widest == 0 || font != measuredFont) {
        measuredFont = font;
        const QFontMetricsF metrics(painter.font(), painter.device());
        widest = 0;
        for (const QChar c : kNumberCharacters)
            widest = std::max(widest, std::ceil(metrics.horizontalAdvance(c)));
    }
    if (width < text.size() * widest + 1)
        return false;
    for (const QChar c : text) {
        if (!kNumberCharacters.contains(c))
            return false;
    }
    return true;
}

void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment)
{
    const QRect inner = cell.adjusted(KsGridMetrics::kCellPadding, 0, -KsGridMetrics::kCellPadding, 0);
    const QString shown = SurelyFits(painter, text, inner.width())
                              ? text
                              : painter.fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
    const Qt::Alignment horizontal = (alignment & Qt::AlignRight) ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(inner, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}

namespace KsGridCtrlPainter {

QRect SortMarkRect(const QRect& section)
{
    const int height = (kSortMarkWidth + 1) / 2;
    return QRect(section.right() - KsGridMetrics::kCellPadding - kSortMarkWidth + 1,
                 section.center().y() - height / 2, kSortMarkWidth, height);
}

QRect HintRect(const QRect& client)
{
    return client.adjusted(0, 30, 0, 0);
}

void PaintBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, KsTheme::Palette().EditBackground);
}

void PaintCell(QPainter& painter, const QRect& cell, int row, bool selected, const QString& text,
               Qt::Alignment alignment, const QFont& font, KsRiseFall::Trend trend)
{
    const KsPalette& p = KsTheme::Palette();
    QColor background = p.GridRowBackground;
    if (selected)
        background = p.GridSelectedBackground;
    else if (row % 2 == 1)
        background = p.GridAltRowBackground;

    painter.save();
    painter.fillRect(cell, background);
    painter.setFont(font);
    painter.setPen(KsRiseFall::CellText(trend));
    DrawCellText(painter, cell, text, alignment);
    painter.restore();
}

void PaintEmptyHint(QPainter& painter, const QRect& client, const QString& text, const QFont& font)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(KsTheme::Palette().HintText);
    painter.drawText(HintRect(client), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void PaintFrame(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setPen(KsTheme::Palette().Border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void PaintHeader(QPainter& painter, const QRect& rect, const QList<KsGridHeaderSection>& sections,
                 const QFont& font)
{
    const KsPalette& p = KsTheme::Palette();
    painter.save();
    painter.fillRect(rect, p.GridHeaderBackground);
    painter.setFont(font);
    const QColor divider = KsTheme::Blend(p.GridHeaderBackground, p.GridHeaderText, 25);
    for (const KsGridHeaderSection& section : sections) {
        painter.setPen(p.GridHeaderText);
        QRect textRect = section.rect;
        if (section.sort != KsGridSort::None) {
            // Drawn line by line, without smoothing, so that the mark is as
            // crisp as the text at every size.
            const QRect mark = SortMarkRect(section.rect);
            for (int line = 0; line < mark.height(); ++line) {
                const int y = section.sort == KsGridSort::Descending ? mark.top() + line : mark.bottom() - line;
                painter.fillRect(mark.left() + line, y, mark.width() - 2 * line, 1, p.GridHeaderText);
            }
            textRect.setRight(mark.left() - 4 + KsGridMetrics::kCellPadding);
        }
        DrawCellText(painter, textRect, section.text, section.alignment);
        painter.fillRect(section.rect.right(), section.rect.top() + 5, 1, section.rect.height() - 10, divider);
    }
    painter.restore();
}

}
