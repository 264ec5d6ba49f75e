#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;

// A bar shows at most this many items.
inline constexpr int KsTopNavMaxItems = 8;

// The four fonts of a navigation bar, made once by the bar.
struct KsTopNavFonts {
    QFont title;
    QFont subtitle;
    QFont item;
    QFont status;
};

// Everything a navigation bar shows at one moment.
struct KsTopNavState {
    QString title;
    QString subtitle;
    QStringList items;   // at most KsTopNavMaxItems
    int selected = 0;
    int hovered = -1;
    bool engineConnected = false;
    QString engineText;
};

// Where the items and the engine status stand.
struct KsTopNavLayout {
    std::array<QRect, KsTopNavMaxItems> items;
    QRect status;
};

namespace KsTopNavPainter {

// Items right-aligned from 14 pixels before the right edge, each its text
// width + 30 wide, 4 pixels apart, full height; the 162-pixel status area
// ends 12 pixels before the first item.
KsTopNavLayout Layout(const QRect& client, const QStringList& items, const QFont& itemFont);

// Paints the whole of client: background and bottom rule, title and
// subtitle, the separator and engine status, the items (selected one in
// Accent and underlined) and the leading accent dot, in that order.
void Paint(QPainter& painter, const QRect& client, const KsTopNavState& state, const KsTopNavLayout& layout,
           const KsTopNavFonts& fonts);

}
