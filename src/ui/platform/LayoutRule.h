#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>

// Where a control lies in a window of any size: its place in pixels for the
// window's reference size, the corner it keeps its distance from, and the
// way it takes up a larger (or gives up a smaller) client area.
//   Fixed    keeps its size
//   Right    grows right: its right edge keeps its distance from the window's
//   Down     grows down: its bottom edge keeps its distance likewise
//   Fill     both
// A height of 0 stands for the control's own closed height (a drop-down
// list, whose list opens as a pop-up of its own). A rule without a width
// places nothing: the control keeps its template place.
struct LayoutRule {
    enum Anchor : std::uint8_t { TopLeft, TopRight, BottomLeft };
    enum Grow : std::uint8_t { Fixed, Right, Down, Fill };

    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    Anchor anchor = TopLeft;
    Grow grow = Fixed;

    bool Places() const { return cx > 0; }

    // The rectangle in a client area of size, for a place written for
    // reference; ownHeight stands in for a height of 0.
    QRect Place(const QSize& reference, const QSize& size, int ownHeight = 0) const;
};
