/*
 * Tests the top navigation bar's layout, mouse handling and drawing inside an owner widget that
 * stands in for the main window. Painting computes the item and status rectangles, and hit testing
 * and the mouse tests use them, so a test must call Show or RenderWidget before it asks for a
 * position. A press only posts the item's index to the owner, which arrives once events are
 * processed; the bar's own selection changes through SetSelected or SetItems. Drawing is checked
 * by exact pixel colours against the current palette.
 */
#include "ui/kit/KsTopNav.h"
#include "PaintCounter.h"

#include "KitPixels.h"

#include "ui/platform/DialogItem.h"
#include "ui/platform/VelEvents.h"

#include <QFontMetrics>
#include <QTest>

#include <vector>

namespace {

const QStringList kSections{QStringLiteral("行情"), QStringLiteral("交易"), QStringLiteral("持仓"),
                            QStringLiteral("合约"), QStringLiteral("复盘"), QStringLiteral("设置")};

// The main window's part: it records the navigation requests it receives.
class NavOwner : public QWidget {
public:
    std::vector<quintptr> selects;

protected:
    // The type is compared before the cast, since only a navigation request is known to be a
    // VelEvent. Its WParam carries the index of the pressed item. Other events go on to QWidget,
    // without which the owner could not be shown or painted.
    bool event(QEvent* event) override
    {
        if (event->type() == WM_NAV_SELECT) {
            selects.push_back(static_cast<VelEvent*>(event)->WParam());
            return true;
        }
        return QWidget::event(event);
    }
};


// A 1240-pixel bar, 64 high at y 32 of its owner, as the main window makes it.
class NavFixture {
public:
    // Uses EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor. Nothing is painted here, so the item rectangles are not available yet.
    NavFixture()
    {
        owner.resize(1240, 200);
        EXPECT_TRUE(nav.Create(&owner, QRect(0, 32, 1240, 64), 1000));
        nav.SetTitle(QStringLiteral("VelmoraStockAgent"),
                     QStringLiteral("Velmora股票交易终端 · KestrinVelmora股票量化交易系统"));
        nav.SetItems(kSections);
        nav.SetEngineStatus(false, QStringLiteral("行情引擎未连接"));
    }

    // Shows the window and lets its first paints pass, then zeroes the counter, so that later
    // counts contain only what the test itself causes.
    void Show()
    {
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        nav.installEventFilter(&counter);
        QCoreApplication::processEvents();
        counter.paints = 0;
    }

    // Paints (from a pending update) and returns how many paints there were.
    int SettlePaints()
    {
        QCoreApplication::processEvents();
        const int paints = counter.paints;
        counter.paints = 0;
        return paints;
    }

    // Sends the move through the window, so that Qt delivers it as it would a real one. The point
    // is given in bar coordinates; the bar lies at y 32 in its owner, so (600, 10) becomes (600,
    // 42).
    void MoveTo(const QPoint& point)
    {
        QTest::mouseMove(owner.windowHandle(), nav.mapTo(&owner, point));
        QCoreApplication::processEvents();
    }

    // Pixels of exactly colour inside rect of image.
    static int Count(const QImage& image, const QRect& rect, const QColor& colour)
    {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                n += PixelAt(image, x, y) == colour;
        return n;
    }

    // Member order matters: the bar is a child of owner and is declared after it, so it is
    // destroyed first and owner never tries to delete it.
    NavOwner owner;
    KsTopNav nav;
    PaintCounter counter;
};

TEST(KsTopNav, ItemsAreLaidOutRightAlignedFromTextWidths)
{
    NavFixture f;
    RenderWidget(f.nav);
    // Has to be the font the bar draws its items with, or the expected widths would be off.
    const QFontMetrics metrics(KsTheme::MakeFont(15, false));
    int x = 1240 - 14;
    for (int i = 5; i >= 0; --i) {
        // Each item is its text plus 30 pixels, with 4 between neighbours. The loop runs from the
        // last item to the first because the row is anchored 14 pixels from the right edge.
        const int w = metrics.horizontalAdvance(kSections.at(i)) + 30;
        EXPECT_EQ(f.nav.ItemRect(i), QRect(x - w, 0, w, 64)) << "item " << i;
        x -= w + 4;
    }
    // After the loop x is 4 left of the first item. The status area is 162 wide and starts 170
    // before x, which leaves 8 pixels between it and x.
    EXPECT_EQ(f.nav.StatusRect(), QRect(x - 170, 0, 162, 64));
    EXPECT_EQ(DialogItem::Id(&f.nav), 1000);
    EXPECT_EQ(f.nav.geometry(), QRect(0, 32, 1240, 64));

    KsTopNav empty;
    ASSERT_TRUE(empty.Create(&f.owner, QRect(0, 0, 1000, 64), 1000));
    RenderWidget(empty);
    // Without items x stays at 1000 - 14 = 986, and 986 - 170 is the same as 1000 - 184.
    EXPECT_EQ(empty.StatusRect(), QRect(1000 - 184, 0, 162, 64));
}

TEST(KsTopNav, HitTestUsesTheRectanglesOfTheLastPaint)
{
    NavFixture f;
    EXPECT_EQ(f.nav.HitTest(QPoint(1200, 32)), -1);  // nothing painted yet
    RenderWidget(f.nav);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.nav.HitTest(f.nav.ItemRect(i).center()), i);
    EXPECT_EQ(f.nav.HitTest(QPoint(f.nav.ItemRect(2).right() + 2, 32)), -1);  // the gap after item 2
    // right() is the last column that belongs to the item, so right() + 1 is the first one
    // outside. Together with the next line this fixes the edge to the pixel.
    EXPECT_EQ(f.nav.HitTest(QPoint(f.nav.ItemRect(2).right() + 1, 32)), -1);
    EXPECT_EQ(f.nav.HitTest(QPoint(f.nav.ItemRect(2).right(), 32)), 2);
    EXPECT_EQ(f.nav.HitTest(QPoint(40, 32)), -1);                      // the title
    EXPECT_EQ(f.nav.HitTest(f.nav.StatusRect().center()), -1);        // the engine status
}

TEST(KsTopNav, PressPostsTheItemIndexToTheParent)
{
    NavFixture f;
    f.Show();
    QTest::mousePress(&f.nav, Qt::LeftButton, Qt::NoModifier, f.nav.ItemRect(3).center());
    EXPECT_TRUE(f.owner.selects.empty());  // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(f.owner.selects, std::vector<quintptr>{3});
    EXPECT_EQ(f.nav.Selected(), 0);  // the owner switches, not the bar

    // The selected item posts too; between items, title and status post nothing.
    f.owner.selects.clear();
    // Of these four clicks only the one on item 0 may post, and the right click after them must
    // not post either, which leaves the single 0 expected below.
    for (const QPoint& point : {f.nav.ItemRect(0).center(), QPoint(f.nav.ItemRect(1).right() + 2, 32), QPoint(40, 32),
                                f.nav.StatusRect().center()})
        QTest::mouseClick(&f.nav, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseClick(&f.nav, Qt::RightButton, Qt::NoModifier, f.nav.ItemRect(4).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.owner.selects, std::vector<quintptr>{0});

    // A double click through the window system posts once.
    f.owner.selects.clear();
    QTest::mouseDClick(f.owner.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       f.nav.mapTo(&f.owner, f.nav.ItemRect(5).center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.owner.selects, std::vector<quintptr>{5});
}

TEST(KsTopNav, HoverRepaintsOnlyWhenTheItemChanges)
{
    const KsPalette& p = KsTheme::Palette();
    NavFixture f;
    // Item 0 is selected so that items 2 and 3 show their hovered or normal colour and not the
    // selected one.
    f.nav.SetSelected(0);
    f.Show();
    const QRect item2 = f.nav.ItemRect(2);
    const QRect item3 = f.nav.ItemRect(3);

    f.MoveTo(item2.center());
    EXPECT_EQ(f.nav.Hovered(), 2);
    // The move has already been processed, so this reads the paints counted since the last reset
    // and clears them for the next step.
    EXPECT_EQ(f.SettlePaints(), 1);
    f.MoveTo(item2.center() + QPoint(3, 1));
    EXPECT_EQ(f.SettlePaints(), 0);

    f.MoveTo(item3.center());
    EXPECT_EQ(f.nav.Hovered(), 3);
    // Leaving item 2 and entering item 3 changes how both look, yet it must cost a single paint.
    EXPECT_EQ(f.SettlePaints(), 1);
    QImage image = RenderWidget(f.nav);
    EXPECT_GT(NavFixture::Count(image, item3, p.HeaderText), 0);
    EXPECT_EQ(NavFixture::Count(image, item2, p.HeaderText), 0);
    EXPECT_GT(NavFixture::Count(image, item2, p.HeaderTextSecondary), 0);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&f.nav, &leave);
    EXPECT_EQ(f.nav.Hovered(), -1);
    image = RenderWidget(f.nav);
    // Starts at 1 because item 0 is selected. HeaderText is the hovered item's colour, so finding
    // none means that the highlight is gone.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(NavFixture::Count(image, f.nav.ItemRect(i), p.HeaderText), 0) << "item " << i;
}

TEST(KsTopNav, ItemsAndSelectionRules)
{
    NavFixture f;
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("板块%1").arg(i);
    f.nav.SetItems(ten);
    // Ten titles are offered and the bar keeps eight.
    EXPECT_EQ(f.nav.ItemCount(), 8);

    f.nav.SetItems(kSections);
    f.nav.SetSelected(5);
    EXPECT_EQ(f.nav.Selected(), 5);
    // With six items the valid indexes are 0 to 5. Both 6 and -1 are ignored, not clamped, so the
    // selection stays at 5.
    f.nav.SetSelected(6);
    f.nav.SetSelected(-1);
    EXPECT_EQ(f.nav.Selected(), 5);
    f.nav.SetItems(kSections.mid(0, 3));
    // Index 5 does not exist among three items, so the selection falls back to the first.
    EXPECT_EQ(f.nav.Selected(), 0);

    f.nav.SetItems({});
    EXPECT_EQ(f.nav.ItemCount(), 0);

    f.nav.SetItems(kSections);
    f.nav.SetSelected(2);
    f.Show();
    f.nav.SetSelected(2);
    // Selecting the item that is already selected must not schedule a paint.
    EXPECT_EQ(f.SettlePaints(), 0);
    f.nav.SetSelected(3);
    EXPECT_EQ(f.SettlePaints(), 1);
}

class KsTopNavPixels : public KitThemeTest {};

TEST_P(KsTopNavPixels, DotsUnderlineAndRules)
{
    const KsPalette& p = KsTheme::Palette();
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        NavFixture f;
        f.nav.SetSelected(1);
        f.nav.SetEngineStatus(connected, connected ? QStringLiteral("行情引擎已连接") : QStringLiteral("行情引擎未连接"));
        const QImage image = RenderWidget(f.nav);
        const QRect status = f.nav.StatusRect();

        // The engine dot is (status left + 6, 28) to (+ 14, 36) at H = 64.
        const QColor dot = connected ? QColor(0x2E, 0xC4, 0x78) : p.HintText;
        EXPECT_EQ(PixelAt(image, status.left() + 9, 31), dot);
        EXPECT_EQ(PixelAt(image, status.left() + 10, 32), dot);
        EXPECT_EQ(PixelAt(image, status.left() + 3, 32), p.HeaderBackground);
        EXPECT_EQ(PixelAt(image, status.left() - 8, 22), p.HeaderDivider);  // separator, y 21 to 42
        EXPECT_EQ(PixelAt(image, status.left() - 8, 42), p.HeaderDivider);
        EXPECT_EQ(PixelAt(image, status.left() - 8, 20), p.HeaderBackground);
        const QColor statusInk = connected ? p.HeaderText : p.HeaderTextSecondary;
        // Starts 22 pixels in, beyond the dot that ends at 14, so what is counted is the text.
        EXPECT_GT(NavFixture::Count(image, status.adjusted(22, 0, 0, 0), statusInk), 0);

        EXPECT_EQ(PixelAt(image, 12, 32), p.Accent);  // leading dot
        EXPECT_EQ(PixelAt(image, 600, 63), p.HeaderDivider);
        EXPECT_EQ(PixelAt(image, 600, 62), p.HeaderBackground);

        // The selected item: Accent text and a 3-pixel underline from left + 14.
        const QRect selected = f.nav.ItemRect(1);
        // The underline fills rows 60 to 62, between the text and the divider in row 63, and is
        // inset by 14 on both sides. The samples just outside it, at 13 from either edge and in
        // row 59, must be background.
        EXPECT_EQ(PixelAt(image, selected.left() + 14, 60), p.Accent);
        EXPECT_EQ(PixelAt(image, selected.right() - 14, 62), p.Accent);
        EXPECT_EQ(PixelAt(image, selected.left() + 13, 61), p.HeaderBackground);
        EXPECT_EQ(PixelAt(image, selected.right() - 13, 61), p.HeaderBackground);
        EXPECT_EQ(PixelAt(image, selected.left() + 20, 59), p.HeaderBackground);
        // Cutting 5 rows off the bottom ends the area at row 58, above the underline, so the
        // accent pixels found here belong to the text.
        EXPECT_GT(NavFixture::Count(image, selected.adjusted(0, 0, 0, -5), p.Accent), 0);
        const QRect other = f.nav.ItemRect(2);
        EXPECT_EQ(PixelAt(image, other.left() + 20, 61), p.HeaderBackground);
        EXPECT_GT(NavFixture::Count(image, other, p.HeaderTextSecondary), 0);
    }
}

// Runs the checks once for each value of the bool parameter. They read their colours from the
// palette, so the same body serves both runs.
INSTANTIATE_TEST_SUITE_P(Themes, KsTopNavPixels, ::testing::Bool(), ThemeName);

}
