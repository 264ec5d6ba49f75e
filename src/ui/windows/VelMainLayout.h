#pragma once

#include <QRect>
#include <QSize>

// Where the main window's children lie for a client size: the navigation
// bar, the two side cards, the page area, the status bar and the small
// button that folds the side cards away. Each has its layout rule for the
// start size of 1240 x 760; the page area takes all extra width and height.
// Below that width the side cards narrow in proportion, so a page always
// has the 660 pixels its controls are placed in. Folded away, the cards
// leave the page area all but a narrow strip at the left for the button.
struct VelMainLayout {
    static constexpr QSize kReference{1240, 760};
    static constexpr int kPageMinWidth = 660;
    // The fold button, in the margin the left card leaves bare at its right
    // edge, or in the strip left of the page area.
    static constexpr int kFoldWidth = 10;
    static constexpr int kFoldHeight = 44;

    QRect nav;
    QRect leftCard;
    QRect rightCard;
    QRect page;
    QRect status;
    QRect fold;

    static VelMainLayout For(const QSize& client, bool sideCards);
};
