/*
 * Lays out and paints a navigation bar from the values passed in and keeps nothing between calls.
 * Layout works from the right edge leftwards, measuring each item's text, and puts the status area
 * before the first item. Paint measures no items itself: it draws at the rectangles it is given,
 * so they must come from the same items, item font and client size as the state being painted.
 */
#include "ui/kit/KsTopNavPainter.h"

#include "ui/kit/KsTheme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Engine answered its last status request; the same in both themes.
const QColor EngineConnectedDot(0x2E, 0xC4, 0x78);

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// A rectangle given by its edges, right and bottom exclusive.
QRect Edges(int left, int top, int right, int bottom)
{
    return {left, top, right - left, bottom - top};
}

void FillDot(QPainter& painter, const QRect& box, const QColor& colour)
{
    // The save and restore keep the antialiasing, the missing pen and the brush from reaching the
    // text and rules drawn afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(box);
    painter.restore();
}

}

namespace KsTopNavPainter {

KsTopNavLayout Layout(const QRect& client, const QStringList& items, const QFont& itemFont)
{
    const QFontMetrics metrics(itemFont);
    const int h = client.height();
    const int count = qMin(static_cast<int>(items.size()), KsTopNavMaxItems);
    KsTopNavLayout layout;
    int x = client.width() - 14;
    // Runs from the last item to the first because the right edge is the fixed one. In a
    // 1000-pixel client a last text 40 wide gives w = 70, the span 916 to 986, and x = 912 for the
    // item before it.
    for (int i = count - 1; i >= 0; --i) {
        const int w = metrics.horizontalAdvance(items.at(i)) + 30;
        layout.items[i] = Edges(x - w, 0, x, h);
        x = x - w - 4;
    }
    layout.status = Edges(x - 170, 0, x - 8, h);
    return layout;
}

void Paint(QPainter& painter, const QRect& client, const KsTopNavState& state, const KsTopNavLayout& layout,
           const KsTopNavFonts& fonts)
{
    const KsPalette& p = KsTheme::Palette();
    const int w = client.width();
    const int h = client.height();

    painter.save();
    painter.fillRect(client, p.HeaderBackground);
    painter.fillRect(0, h - 1, w, 1, p.HeaderDivider);

    painter.setFont(fonts.title);
    painter.setPen(p.HeaderText);
    painter.drawText(Edges(18, 0, w, h), TextFlags, state.title);
    const int titleWidth = painter.fontMetrics().horizontalAdvance(state.title);

    if (!state.subtitle.isEmpty()) {
        painter.setFont(fonts.subtitle);
        painter.setPen(p.HeaderTextSecondary);
        // The title starts at 18, so this leaves 10 pixels after it; the bottom at h - 6 raises
        // the centred text by 3 pixels.
        painter.drawText(Edges(titleWidth + 28, 0, w, h - 6), TextFlags, state.subtitle);
    }

    const QRect& status = layout.status;
    painter.fillRect(status.left() - 8, (h - 22) / 2, 1, 22, p.HeaderDivider);

    const int dotTop = (h - 8) / 2;
    FillDot(painter, QRect(status.left() + 6, dotTop, 8, 8), state.engineConnected ? EngineConnectedDot : p.HintText);
    painter.setFont(fonts.status);
    painter.setPen(state.engineConnected ? p.HeaderText : p.HeaderTextSecondary);
    // QRect's right edge is inclusive, so the 1 restores the exclusive edge that Edges takes. An
    // empty status rectangle gives a negative width here, which qMax turns into 0 below.
    const QRect statusText = Edges(status.left() + 22, 0, status.right() + 1, h);
    painter.drawText(statusText, TextFlags,
                     painter.fontMetrics().elidedText(state.engineText, Qt::ElideRight, qMax(0, statusText.width())));

    painter.setFont(fonts.item);
    const int count = qMin(static_cast<int>(state.items.size()), KsTopNavMaxItems);
    for (int i = 0; i < count; ++i) {
        const QRect& item = layout.items[i];
        QColor colour = p.HeaderTextSecondary;
        // Selection is tested before hovering, so the selected item keeps Accent under the mouse.
        if (i == state.selected)
            colour = p.Accent;
        else if (i == state.hovered)
            colour = p.HeaderText;
        painter.setPen(colour);
        painter.drawText(Edges(item.left(), 0, item.right() + 1, h - 4), Qt::AlignCenter | Qt::TextSingleLine,
                         state.items.at(i));
        if (i == state.selected)
            painter.fillRect(item.left() + 14, h - 4, item.width() - 28, 3, p.Accent);
    }

    FillDot(painter, QRect(8, dotTop, 8, 8), p.Accent);
    painter.restore();
}

}
