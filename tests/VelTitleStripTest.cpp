/*
 * Paints the window's title strip into off-screen images and compares single pixels with the
 * theme's palette, so no window is needed. Hit testing is checked apart from drawing, as plain
 * arithmetic on a point and the strip width. The drawing tests choose the dark or light theme
 * first, because the theme is shared by the whole process and both the painter and the expected
 * colours come from it. The window outline is drawn by a separate call and gets its own small
 * image.
 */
#include "ui/kit/KsTheme.h"
#include "ui/windows/VelTitleStrip.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Strip width for the tests. The buttons are anchored to the right end, so their points are
// written as W minus an offset.
constexpr int W = 1240;

// Paints one strip in the given state with the current theme, so KsTheme::SetDark has to come
// before the call.
QImage PaintStrip(int hover, int pressed = VelTitleStrip::HoverNone, bool maximised = false)
{
    QImage image(W, VelTitleStrip::kHeight, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels. The fill makes a spot that Paint leaves out come up
    // as magenta each time.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    VelTitleStrip::Paint(painter, W, {hover, pressed, maximised});
    return image;
}

TEST(VelTitleStrip, ButtonsSplitTheRightEndOfTheStrip)
{
    // The first and last column of each button, then points just outside. At W = 1240 minimise
    // takes x 1130 to 1165, maximise 1166 to 1201 and close 1202 to 1239. Row 31 still hits and
    // row 32 does not.
    const struct {
        QPoint point;
        int hover;
    } cases[] = {
        {{W - 110, 0}, VelTitleStrip::HoverMinimise}, {{W - 75, 31}, VelTitleStrip::HoverMinimise},
        {{W - 74, 0}, VelTitleStrip::HoverMaximise},  {{W - 39, 31}, VelTitleStrip::HoverMaximise},
        {{W - 38, 0}, VelTitleStrip::HoverClose},     {{W - 1, 31}, VelTitleStrip::HoverClose},
        {{W - 111, 10}, VelTitleStrip::HoverNone},    {{W - 10, 32}, VelTitleStrip::HoverNone},
        {{W, 10}, VelTitleStrip::HoverNone},          {{300, 10}, VelTitleStrip::HoverNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelTitleStrip::HitTest(c.point, W), c.hover) << c.point.x() << "," << c.point.y();
}

TEST(VelTitleStrip, DrawsBandRuleAndGlyphsInThePalette)
{
    for (bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        // Fetched after SetDark, so the expected colours belong to the theme being painted.
        const KsPalette& pal = KsTheme::Palette();
        // The close button's hover colours are the same in both themes, so they are written out
        // here instead of being read from the palette.
        const QColor closeRed(0xC4, 0x2B, 0x1C);
        const QColor white(0xFF, 0xFF, 0xFF);
        // The hover numbers do not run from left to right: 1 lights minimise, 2 close and 3
        // maximise. The rows for a lit button also check that its neighbours keep the plain band.
        const struct {
            int hover;
            QPoint point;
            QColor colour;
        } cases[] = {
            {0, {5, 5}, pal.HeaderBackground},
            {0, {700, 31}, pal.HeaderDivider},
            {0, {W - 106, 3}, pal.HeaderBackground},
            // Minimise glyph: x from left + 11 up to, not including, right - 11.
            {0, {W - 99, 16}, pal.HeaderTextSecondary},
            {0, {W - 86, 16}, pal.HeaderTextSecondary},
            {0, {W - 85, 16}, pal.HeaderBackground},
            {0, {W - 100, 16}, pal.HeaderBackground},
            // Maximise glyph: a 10-pixel frame from (left + 13, 11), hollow.
            {0, {W - 61, 11}, pal.HeaderTextSecondary},
            {0, {W - 52, 20}, pal.HeaderTextSecondary},
            {0, {W - 56, 16}, pal.HeaderBackground},
            {0, {W - 51, 16}, pal.HeaderBackground},
            // Close glyph: two diagonals, end points left out.
            {0, {W - 27, 11}, pal.HeaderTextSecondary},
            {0, {W - 11, 11}, pal.HeaderTextSecondary},
            {0, {W - 11, 21}, pal.HeaderBackground},
            {0, {W - 27, 21}, pal.HeaderBackground},
            {1, {W - 106, 3}, pal.ButtonHoverBackground},
            {1, {W - 99, 16}, pal.HeaderText},
            {1, {W - 70, 3}, pal.HeaderBackground},
            {1, {W - 3, 3}, pal.HeaderBackground},
            {2, {W - 3, 3}, closeRed},
            {2, {W - 27, 11}, white},
            {2, {W - 106, 3}, pal.HeaderBackground},
            {2, {W - 70, 3}, pal.HeaderBackground},
            {2, {W - 99, 16}, pal.HeaderTextSecondary},
            {3, {W - 70, 3}, pal.ButtonHoverBackground},
            {3, {W - 61, 11}, pal.HeaderText},
            {3, {W - 106, 3}, pal.HeaderBackground},
            {3, {W - 3, 3}, pal.HeaderBackground},
        };
        for (const auto& c : cases) {
            const QImage image = PaintStrip(c.hover);
            EXPECT_EQ(image.pixelColor(c.point), c.colour)
                << "dark " << dark << " hover " << c.hover << " at " << c.point.x() << "," << c.point.y();
        }
    }
}

// Held down over it, the maximise button takes the kit's pressed colour;
// held but dragged off, only the glyph stays; maximised, the glyph is the
// restore one: a smaller frame with a second one behind its top right.
TEST(VelTitleStrip, MaximiseButtonShowsPressedAndRestoreStates)
{
    for (bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        const KsPalette& pal = KsTheme::Palette();
        const int maxLeft = W - 74;
        // In the restore glyph the front frame spans 13 to 21 both ways from maxLeft and the
        // strip's top. The one behind shows from x + 15 to x + 24, starting at y 11, so the pixel
        // at (+13, 11), a corner of the maximise glyph, must be bare again.
        const struct {
            int hover;
            int pressed;
            bool maximised;
            QPoint point;
            QColor colour;
        } cases[] = {
            {3, 3, false, {W - 70, 3}, pal.ButtonPressedBackground},
            {3, 3, false, {maxLeft + 13, 11}, pal.HeaderText},
            {0, 3, false, {W - 70, 3}, pal.HeaderBackground},
            {0, 3, false, {maxLeft + 13, 11}, pal.HeaderTextSecondary},
            {0, 0, true, {maxLeft + 13, 13}, pal.HeaderTextSecondary},
            {0, 0, true, {maxLeft + 21, 21}, pal.HeaderTextSecondary},
            {0, 0, true, {maxLeft + 17, 17}, pal.HeaderBackground},
            {0, 0, true, {maxLeft + 15, 11}, pal.HeaderTextSecondary},
            {0, 0, true, {maxLeft + 24, 19}, pal.HeaderTextSecondary},
            {0, 0, true, {maxLeft + 13, 11}, pal.HeaderBackground},
            {0, 0, true, {maxLeft + 22, 11}, pal.HeaderTextSecondary},
            {3, 0, true, {maxLeft + 24, 12}, pal.HeaderText},
            {3, 0, true, {W - 70, 3}, pal.ButtonHoverBackground},
        };
        for (const auto& c : cases) {
            const QImage image = PaintStrip(c.hover, c.pressed, c.maximised);
            EXPECT_EQ(image.pixelColor(c.point), c.colour) << "dark " << dark << " hover " << c.hover << " pressed "
                                                           << c.pressed << " maximised " << c.maximised << " at "
                                                           << c.point.x() << "," << c.point.y();
        }
    }
}

TEST(VelTitleStrip, TitleTextSitsAtTheLeftAndSubtitleAfterIt)
{
    KsTheme::SetDark(true);
    const QImage image = PaintStrip(0);
    const QColor band = KsTheme::Palette().HeaderBackground;
    // True if a pixel in columns x0 up to, not including, x1 differs from the band. Rows 0 and 31
    // are skipped: the divider on row 31 would count as ink everywhere.
    auto inkIn = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 1; y < 31; ++y)
                if (image.pixelColor(x, y) != band)
                    return true;
        return false;
    };
    EXPECT_FALSE(inkIn(0, 16));
    EXPECT_TRUE(inkIn(18, 60));
    EXPECT_TRUE(inkIn(180, 400));
    // Stops at the minimise button's left edge, W - 110, so that the button glyphs are not taken
    // for text.
    EXPECT_FALSE(inkIn(500, W - 110));
}

TEST(VelTitleStrip, OutlineRunsAlongTheEdgesOnly)
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    VelTitleStrip::PaintOutline(painter, image.size());
    painter.end();
    // No theme is set here: the outline and this colour both use whichever one is current.
    const QColor border = KsTheme::Palette().Border;
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49), QPoint(50, 0), QPoint(0, 25),
                     QPoint(99, 25), QPoint(50, 49)})
        EXPECT_EQ(image.pixelColor(p), border) << p.x() << "," << p.y();
    // (1, 1) and (98, 48) lie one pixel inside opposite corners. Still magenta, they show that the
    // outline is one pixel thick and the inside is not filled.
    for (QPoint p : {QPoint(1, 1), QPoint(98, 48), QPoint(50, 25)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::magenta)) << p.x() << "," << p.y();
}

} // namespace
