#pragma once

#include <QColor>
#include <QFont>

// How the watchlist peer looks: the fonts, spacing and colours the
// terminal's grid draws in, so that both paint the same.
struct WatchlistPeerLook {
    QFont rowFont;
    QFont headerFont;
    int rowHeight = 0;
    int headerHeight = 0;
    // Between a cell's edge and its text.
    int padding = 0;
    QColor background;
    QColor headerBackground;
    QColor headerText;
    QColor row;
    QColor alternateRow;
    QColor text;
    QColor up;
    QColor down;

    // The terminal's, in its current theme and colour scheme.
    static WatchlistPeerLook OfTerminal();
};
