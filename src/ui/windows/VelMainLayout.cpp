/*
 * Computes the rectangles of the main window's areas from its client size. Fixed rules written for
 * the reference size are placed first; the unfolded case then corrects the three columns when the
 * page would come out too narrow. The function keeps no state, so the same size and flag give the
 * same layout.
 */
#include "ui/windows/VelMainLayout.h"

#include "ui/platform/LayoutRule.h"

namespace {

// The numbers interlock: 280 + 660 + 300 make the width of 1240, and 32 + 64 + 638 + 26 the height
// of 760. Changing one means changing its neighbours.
constexpr LayoutRule kNav{0, 32, 1240, 64, LayoutRule::TopLeft, LayoutRule::Right};
constexpr LayoutRule kLeftCard{0, 96, 280, 638, LayoutRule::TopLeft, LayoutRule::Down};
constexpr LayoutRule kRightCard{940, 96, 300, 638, LayoutRule::TopRight, LayoutRule::Down};
constexpr LayoutRule kPage{280, 96, 660, 638, LayoutRule::TopLeft, LayoutRule::Fill};
constexpr LayoutRule kFoldedPage{VelMainLayout::kFoldWidth, 96, 1240 - VelMainLayout::kFoldWidth, 638,
                                 LayoutRule::TopLeft, LayoutRule::Fill};
constexpr LayoutRule kStatus{0, 734, 1240, 26, LayoutRule::BottomLeft, LayoutRule::Right};

} // namespace

VelMainLayout VelMainLayout::For(const QSize& client, bool sideCards)
{
    const QSize& ref = kReference;
    VelMainLayout layout;
    layout.nav = kNav.Place(ref, client);
    layout.status = kStatus.Place(ref, client);
    // Folded, both card rectangles stay null.
    if (!sideCards) {
        layout.page = kFoldedPage.Place(ref, client);
        layout.fold = QRect(0, layout.page.center().y() - kFoldHeight / 2, kFoldWidth, kFoldHeight);
        return layout;
    }
    layout.leftCard = kLeftCard.Place(ref, client);
    layout.rightCard = kRightCard.Place(ref, client);
    layout.page = kPage.Place(ref, client);
    if (layout.page.width() < kPageMinWidth) {
        // At 1100 pixels wide, 440 remain for the cards: left gets 440 * 280 / 580 = 212, right
        // the other 228, so rounding leaves no gap.
        const int cards = client.width() - kPageMinWidth;
        const int left = cards * kLeftCard.cx / (kLeftCard.cx + kRightCard.cx);
        layout.leftCard.setWidth(left);
        layout.page.setLeft(left);
        // setLeft keeps the right edge and so alters the width, which is why the width is set
        // after it.
        layout.page.setWidth(kPageMinWidth);
        layout.rightCard.setLeft(left + kPageMinWidth);
        layout.rightCard.setWidth(client.width() - left - kPageMinWidth);
    }
    // QRect::right() is left + width - 1, hence the + 1.
    layout.fold = QRect(layout.leftCard.right() + 1 - kFoldWidth, layout.page.center().y() - kFoldHeight / 2,
                        kFoldWidth, kFoldHeight);
    return layout;
}
