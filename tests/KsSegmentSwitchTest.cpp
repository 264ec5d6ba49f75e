/*
 * Drives a two-segment switch with simulated clicks, keys and direct calls, then checks its drawn
 * colours in both themes. SegmentPoint supplies the positions for clicking and for sampling
 * pixels, so the widget must have its size before a point is computed. User input that changes the
 * choice must emit Changed once, while SetSelected changes it without a signal.
 */
#include "ui/kit/KsSegmentSwitch.h"

#include "KitPixels.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

QStringList Texts()
{
    return {QString::fromUtf8("图表"), QString::fromUtf8("列表")};
}

// At 96 by 26 this gives (36, 22) for index 0 and (84, 22) for index 1, right of the middle of
// each 48-pixel half.
QPoint SegmentPoint(const QWidget& widget, int index)
{
    // Near the bottom of the segment, clear of its text and of the rounded
    // corners.
    return {widget.width() * (2 * index + 1) / 4 + widget.width() / 8, widget.height() - 4};
}

TEST(KsSegmentSwitch, ClicksAndKeysChooseOneSegment)
{
    KsSegmentSwitch view(Texts());
    view.resize(96, 26);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy changed(&view, &KsSegmentSwitch::Changed);
    EXPECT_EQ(view.Selected(), 0);

    // The steps run in order on one view, so each expected selection builds on the one before;
    // reported holds the signals of that step alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        int selected;
        QList<int> reported;
    } steps[] = {
        {"click the on segment", [&] { QTest::mouseClick(&view, Qt::LeftButton, {}, SegmentPoint(view, 0)); }, 0, {}},
        {"click the other", [&] { QTest::mouseClick(&view, Qt::LeftButton, {}, SegmentPoint(view, 1)); }, 1, {1}},
        {"right past the end", [&] { QTest::keyClick(&view, Qt::Key_Right); }, 1, {}},
        {"left", [&] { QTest::keyClick(&view, Qt::Key_Left); }, 0, {0}},
        {"quietly", [&] { view.SetSelected(1); }, 1, {}},
        {"out of range", [&] { view.SetSelected(2); }, 1, {}},
        {"right button", [&] { QTest::mouseClick(&view, Qt::RightButton, {}, SegmentPoint(view, 0)); }, 1, {}},
    };
    for (Step& s : steps) {
        changed.clear();
        s.act();
        EXPECT_EQ(view.Selected(), s.selected) << s.what;
        QList<int> reported;
        for (const QList<QVariant>& signal : changed)
            reported << signal.at(0).toInt();
        EXPECT_EQ(reported, s.reported) << s.what;
    }
    EXPECT_TRUE(view.hasFocus());
    EXPECT_EQ(view.HitTest(QPoint(-1, 5)), -1);
}

class KsSegmentSwitchPixels : public KitThemeTest {};

TEST_P(KsSegmentSwitchPixels, SelectedSegmentInThePrimaryColours)
{
    KsSegmentSwitch view(Texts());
    view.resize(96, 26);
    const KsPalette& p = KsTheme::Palette();
    for (int selected : {0, 1}) {
        view.SetSelected(selected);
        const QImage image = RenderWidget(view);
        const QPoint on = SegmentPoint(view, selected);
        const QPoint off = SegmentPoint(view, 1 - selected);
        EXPECT_EQ(PixelAt(image, on.x(), on.y()), p.PrimaryBackground) << selected;
        EXPECT_EQ(PixelAt(image, off.x(), off.y()), p.ButtonBackground) << selected;
        // The corner lies outside the rounded outline, so the page colour must remain there.
        EXPECT_EQ(PixelAt(image, 0, 0), p.Background) << selected;
        // The halves meet at x 48; the divider stays whichever side is on.
        EXPECT_EQ(PixelAt(image, 48, 13), p.ButtonBorder) << selected;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, KsSegmentSwitchPixels, ::testing::Values(true, false), ThemeName);

} // namespace
