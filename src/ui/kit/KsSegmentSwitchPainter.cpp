/*
 * Draws a segmented switch in layers: surround, body, segment fills, dividers, outline, texts. The
 * order matters, because later fills would cover the dividers and the outline. Segments supplies
 * the geometry.
 */
#include "ui/kit/KsSegmentSwitchPainter.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/KsTheme.h"

namespace KsSegmentSwitchPainter {

std::vector<QRect> Segments(const QRect& rect, int count)
{
    std::vector<QRect> segments;
    if (count <= 0)
        return segments;
    for (int i = 0; i < count; ++i) {
        // Each right edge uses the formula of the next left edge, so segments meet without gap or
        // overlap. A width of 100 in three gives edges 0, 33, 66 and 100, the last segment taking
        // the spare pixel.
        const int left = rect.left() + rect.width() * i / count;
        const int right = rect.left() + rect.width() * (i + 1) / count;
        segments.emplace_back(left, rect.top(), right - left, rect.height());
    }
    return segments;
}

void Paint(QPainter& painter, const QRect& rect, const KsSegmentSwitchState& state, const QFont& font)
{
    const KsPalette& p = KsTheme::Palette();
    const int count = static_cast<int>(state.texts.size());
    const std::vector<QRect> segments = Segments(rect, count);

    painter.save();
    painter.fillRect(rect, p.Background);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, the 1-pixel outline falls on whole pixels and stays inside rect.
    const QRectF body = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(body, 5, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.ButtonBackground);
    painter.drawPath(outline);

    // The segments' fills stay inside the rounded outline.
    painter.setClipPath(outline, Qt::IntersectClip);
    for (int i = 0; i < count; ++i) {
        // Selected is tested first, so hovering over the selected segment does not change its
        // fill.
        if (i == state.selected)
            painter.fillRect(segments[i], p.PrimaryBackground);
        else if (i == state.hovered)
            painter.fillRect(segments[i], p.ButtonHoverBackground);
    }
    // The outline's pen is centred on the path, so the clip would cut off its outer half.
    painter.setClipping(false);
    // Antialiasing would smear a divider at a whole coordinate over two pixel columns.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(p.ButtonBorder);
    for (int i = 1; i < count; ++i)
        painter.drawLine(segments[i].left(), rect.top() + 1, segments[i].left(), rect.bottom() - 1);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(state.focused ? p.Accent : p.ButtonBorder, 1));
    painter.drawPath(outline);

    painter.setFont(font);
    for (int i = 0; i < count; ++i) {
        painter.setPen(i == state.selected ? p.PrimaryText : p.ButtonText);
        painter.drawText(segments[i], Qt::AlignCenter | Qt::TextSingleLine, state.texts[i]);
    }
    painter.restore();
}

}
