/*
 * Pins down the theme: the colour tables, colour mixing, readable contrast, and the shared fonts
 * and brushes. Theme state is static, so a single dark flag decides what Palette and the brushes
 * return, and the fixture sets it back after each test. Switching the flag does not by itself
 * bring shown widgets up to date in these tests; SetDark comes first and RedrawTree then carries
 * the new colours through a window. Expected colours are written out as numbers, so a deliberate
 * change of palette has to be made here too.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "KitPixels.h"
#include "ui/kit/KsPageBase.h"
#include "PaintCounter.h"
#include "ui/kit/KsTheme.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

class KsThemeTest : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed ASSERT, so the dark theme comes back in that case
    // too. PaletteFollowsTheFlag depends on this, as it expects dark before it sets anything.
    void TearDown() override { KsTheme::SetDark(true); }
};

// The result is the weighted sum of both colours with the fraction cut off, channel by channel.
// Red of the first 30 percent case is (34 * 70 + 20 * 30) / 100 = 29.8, which gives 29 or 0x1D,
// where rounding would give 0x1E. Percentages outside 0 to 100 return the nearer end colour
// unchanged.
TEST_F(KsThemeTest, BlendClampsAndDropsTheRemainder)
{
    struct Case {
        QColor a, b;
        int percent;
        QColor expected;
    };
    const QColor a(0x22D3C5), b(0x14AAA0);
    const Case cases[] = {
        {a, b, -5, a},
        {a, b, 0, a},
        {a, b, 100, b},
        {a, b, 150, b},
        {QColor(0x22D3C5), QColor(0x14AAA0), 30, QColor(0x1DC6B9)},
        {QColor(0x0D9488), QColor(0x0B7A70), 30, QColor(0x0C8C80)},
        {QColor(0x12161B), QColor(0xC42B1C), 100, QColor(0xC42B1C)},
        {QColor(0, 0, 0), QColor(0x030303), 50, QColor(0x010101)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KsTheme::Blend(c.a, c.b, c.percent), c.expected) << c.percent;
}

TEST_F(KsThemeTest, PaletteFollowsTheFlag)
{
    struct Case {
        // A pointer to member lets one loop read the same field from whichever palette is active.
        QColor KsPalette::*field;
        const char* name;
        QRgb dark, light;
    };
    const Case cases[] = {
        {&KsPalette::Background, "Background", 0x12161B, 0xF3F5F8},
        {&KsPalette::Surface, "Surface", 0x181D24, 0xFFFFFF},
        {&KsPalette::CardBackground, "CardBackground", 0x1E242C, 0xFFFFFF},
        {&KsPalette::Text, "Text", 0xE8ECF0, 0x1C222A},
        {&KsPalette::TextSecondary, "TextSecondary", 0x848C96, 0x6E7884},
        {&KsPalette::Border, "Border", 0x2C323A, 0xDEE3E9},
        {&KsPalette::HeaderBackground, "HeaderBackground", 0x12161B, 0xFFFFFF},
        {&KsPalette::HeaderText, "HeaderText", 0xEBEEF2, 0x181E26},
        {&KsPalette::HeaderTextSecondary, "HeaderTextSecondary", 0x848C96, 0x6E7884},
        {&KsPalette::HeaderDivider, "HeaderDivider", 0x2C323A, 0xE2E6EC},
        {&KsPalette::Accent, "Accent", 0x22D3C5, 0x0D9488},
        {&KsPalette::ButtonBackground, "ButtonBackground", 0x222932, 0xFFFFFF},
        {&KsPalette::ButtonHoverBackground, "ButtonHoverBackground", 0x2C3540, 0xF0F4F8},
        {&KsPalette::ButtonPressedBackground, "ButtonPressedBackground", 0x1C222A, 0xE8EEF4},
        {&KsPalette::ButtonText, "ButtonText", 0xE1E6EC, 0x1E242C},
        {&KsPalette::ButtonBorder, "ButtonBorder", 0x3A4450, 0xA0ACBC},
        {&KsPalette::DisabledBackground, "DisabledBackground", 0x1C2128, 0xF5F7FA},
        {&KsPalette::DisabledBorder, "DisabledBorder", 0x282E36, 0xDEE3E9},
        {&KsPalette::DisabledText, "DisabledText", 0x5F6872, 0xA0A8B2},
        {&KsPalette::PrimaryBackground, "PrimaryBackground", 0x22D3C5, 0x0D9488},
        {&KsPalette::PrimaryPressed, "PrimaryPressed", 0x14AAA0, 0x0B7A70},
        {&KsPalette::PrimaryText, "PrimaryText", 0x0C1C1E, 0xFFFFFF},
        {&KsPalette::EditBackground, "EditBackground", 0x181D24, 0xFFFFFF},
        {&KsPalette::EditText, "EditText", 0xE8ECF0, 0x1C222A},
        {&KsPalette::CheckBorder, "CheckBorder", 0x3A4450, 0xA0ACBC},
        {&KsPalette::Reserved1, "Reserved1", 0x22D3C5, 0x0D9488},
        {&KsPalette::HintText, "HintText", 0x6E7884, 0x8C96A2},
        {&KsPalette::GridHeaderBackground, "GridHeaderBackground", 0x1C222A, 0xF6F8FA},
        {&KsPalette::GridHeaderText, "GridHeaderText", 0x96A0AC, 0x5A6470},
        {&KsPalette::GridRowBackground, "GridRowBackground", 0x161B21, 0xFFFFFF},
        {&KsPalette::GridAltRowBackground, "GridAltRowBackground", 0x1A2027, 0xFAFBFD},
        {&KsPalette::Reserved2, "Reserved2", 0x222A34, 0xEEF4F8},
        {&KsPalette::GridSelectedBackground, "GridSelectedBackground", 0x1C4244, 0xD6EEEC},
        {&KsPalette::GridText, "GridText", 0xE0E5EB, 0x1C222A},
        {&KsPalette::Reserved3, "Reserved3", 0x282E36, 0xE6EAF0},
        {&KsPalette::Rise, "Rise", 0xF05252, 0xD83A3A},
        {&KsPalette::Fall, "Fall", 0x2EC478, 0x16A34A},
        {&KsPalette::StatusBackground, "StatusBackground", 0x0E1216, 0xECF0F4},
        {&KsPalette::StatusText, "StatusText", 0x96A0AC, 0x5A6470},
        {&KsPalette::StatusRightText, "StatusRightText", 0xE1E6EC, 0x1C222A},
        {&KsPalette::GridRise, "GridRise", 0xFF8080, 0xC62828},
        {&KsPalette::GridFall, "GridFall", 0x2EC478, 0x0E6E34},
        {&KsPalette::Average5, "Average5", 0xF5A524, 0xB45309},
        {&KsPalette::Average10, "Average10", 0x4EA1FF, 0x1D4ED8},
        {&KsPalette::Average20, "Average20", 0xD46BFF, 0xA21CAF},
        {&KsPalette::TagBackground, "TagBackground", 0x22D3C5, 0x0F766E},
        {&KsPalette::TagText, "TagText", 0x0C1C1E, 0xFFFFFF},
    };
    // The table above has 47 rows, one for each field. A new QColor in the struct changes its size
    // and stops the build here, as a reminder to add its row along with the new number.
    static_assert(sizeof(KsPalette) == 47 * sizeof(QColor));
    EXPECT_TRUE(KsTheme::IsDark());
    for (bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        EXPECT_EQ(KsTheme::IsDark(), dark);
        for (const Case& c : cases) {
            // A QColor made from a plain QRgb number is fully opaque, so the table can leave out
            // the alpha byte.
            const QColor expected(dark ? c.dark : c.light);
            EXPECT_EQ(KsTheme::Palette().*c.field, expected) << c.name << (dark ? " dark" : " light");
        }
    }
}

TEST_F(KsThemeTest, RiseAndFallTextsReadOnEveryGridRow)
{
    // WCAG AA for normal text, on plain, alternate and selected rows.
    for (bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        // Taken anew after SetDark, so the reference belongs to the theme being checked.
        const KsPalette& p = KsTheme::Palette();
        for (const QColor& text : {p.GridRise, p.GridFall}) {
            for (const QColor& row : {p.GridRowBackground, p.GridAltRowBackground, p.GridSelectedBackground}) {
                EXPECT_GE(ContrastRatio(text, row), 4.5)
                    << text.name().toStdString() << " on " << row.name().toStdString() << (dark ? " dark" : " light");
            }
        }
        // Red stays red and green green, so the pair reads as the chart's.
        EXPECT_GT(p.GridRise.red(), p.GridRise.green());
        // Contrast alone would also accept a grey, so the dominant channel is checked separately
        // for each of the two.
        EXPECT_GT(p.GridFall.green(), p.GridFall.red());
    }
}

// The three averages are told apart by hue, each reads on the chart, and
// none passes for a candle; the crosshair tags' text reads on their fill.
TEST_F(KsThemeTest, ChartAveragesAndTagsReadOnTheChart)
{
    // Hue is an angle, so the distance is taken the shorter way round. Dark Average20 has a hue of
    // about 282 and dark Rise is 0: d is 282, and 360 - 282 gives the true distance of 78. Qt
    // reports -1 as the hue of a grey, so the result means something only for real colours.
    const auto hueApart = [](const QColor& a, const QColor& b) {
        const int d = std::abs(a.hsvHue() - b.hsvHue());
        return std::min(d, 360 - d);
    };
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KsTheme::SetDark(dark);
        const KsPalette& p = KsTheme::Palette();
        const QColor averages[] = {p.Average5, p.Average10, p.Average20};
        for (int i = 0; i < 3; ++i) {
            // Lines need less contrast than text, hence 3.0 here and 4.5 for the tag text below.
            EXPECT_GE(ContrastRatio(averages[i], p.Surface), 3.0) << averages[i].name().toStdString();
            // The remainder makes the last average wrap round to the first, so the pairs 0-1, 1-2
            // and 2-0 are compared.
            EXPECT_GE(hueApart(averages[i], averages[(i + 1) % 3]), 60) << i;
            for (const QColor& candle : {p.Rise, p.Fall})
                EXPECT_GE(hueApart(averages[i], candle), 20) << averages[i].name().toStdString();
        }
        EXPECT_GE(ContrastRatio(p.TagText, p.TagBackground), 4.5);
    }
}

TEST_F(KsThemeTest, FontCacheKeepsOneFontPerHeightAndWeight)
{
    // Held by reference on purpose. It is compared by address and still read after fonts of other
    // sizes and weights were requested, so adding to the cache must not move or replace a font
    // already handed out.
    const QFont& normal = KsTheme::Font(13, false);
    EXPECT_EQ(&normal, &KsTheme::Font(13, false));
    EXPECT_NE(&normal, &KsTheme::Font(13, true));
    EXPECT_NE(&normal, &KsTheme::Font(14, false));
    KsTheme::SetDark(false);
    // Fonts do not depend on the colours, so a theme switch must keep the cached ones; references
    // held elsewhere stay good.
    EXPECT_EQ(&normal, &KsTheme::Font(13, false));

    // The height is in pixels, not points, which makes text the same size whatever the screen's
    // resolution setting.
    EXPECT_EQ(normal.pixelSize(), 13);
    EXPECT_EQ(normal.weight(), QFont::Normal);
    EXPECT_EQ(KsTheme::Font(14, true).weight(), QFont::Bold);
    ASSERT_FALSE(normal.families().isEmpty());
    // Order counts in this list, as Qt tries the families from the front. The fallback only has to
    // be present somewhere behind the first.
    EXPECT_EQ(normal.families().first(), QStringLiteral("Microsoft YaHei UI"));
    EXPECT_TRUE(normal.families().contains(QStringLiteral("WenQuanYi Micro Hei")));
}

TEST_F(KsThemeTest, SetDarkDropsBothBrushes)
{
    // Both brushes are read before the switch so that they already exist. A brush kept across
    // SetDark would then show up as the old dark colour.
    EXPECT_EQ(KsTheme::PageBrush().color(), QColor(0x12161B));
    EXPECT_EQ(KsTheme::EditBrush().color(), QColor(0x181D24));
    KsTheme::SetDark(false);
    EXPECT_EQ(KsTheme::PageBrush().color(), QColor(0xF3F5F8));
    EXPECT_EQ(KsTheme::EditBrush().color(), QColor(0xFFFFFF));
    // Going back to dark checks that the light page brush is replaced in turn, not only the first
    // one.
    KsTheme::SetDark(true);
    EXPECT_EQ(KsTheme::PageBrush().color(), QColor(0x12161B));
    EXPECT_EQ(KsTheme::PageBrush().style(), Qt::SolidPattern);
}

TEST_F(KsThemeTest, RedrawTreeReachesGrandchildrenBeforeReturning)
{
    QWidget window;
    window.resize(900, 500);
    // The page is a child of the window and the edit a child of the page, so the edit is two
    // levels below the widget given to RedrawTree. Being declared after window, the page is also
    // destroyed before it.
    KsPageBase page(&window, FindDialogTemplate(IDD_CONTRACT_PAGE));
    page.show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* edit = page.Item<QLineEdit>(IDC_CONTRACT_CODE);
    auto* output = page.Item<QPlainTextEdit>(IDC_CONTRACT_OUTPUT);
    ASSERT_TRUE(edit && output);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0x181D24));
    // The output box takes the page's background where the edit takes the edit background. Both
    // kinds are checked, before and after the switch.
    EXPECT_EQ(output->palette().color(QPalette::Base), QColor(0x12161B));

    PaintCounter counter;
    edit->installEventFilter(&counter);
    // The flag has to change before the redraw, since the widgets take their colours from the
    // theme while they are being redrawn.
    KsTheme::SetDark(false);
    KsTheme::RedrawTree(&window);

    // No events are processed between RedrawTree and this line, so the paint must have happened
    // inside the call. A merely scheduled update would leave the count at 0. More than one paint
    // is acceptable.
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xFFFFFF));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0x1C222A));
    EXPECT_EQ(output->palette().color(QPalette::Base), QColor(0xF3F5F8));
    // A null window must be accepted without effect.
    KsTheme::RedrawTree(nullptr);
}

}  // namespace
