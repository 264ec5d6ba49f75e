/*
 * Renders check boxes and radio buttons with KsCheckBox attached and compares single pixels with
 * the current KsPalette, then clicks them to see that the wrapped Qt buttons still toggle. Each
 * test attaches KsCheckBox to a plain QCheckBox or QRadioButton, takes an image through
 * RenderWidget and reads it with PixelAt. The pixel tests run once for each value of a bool theme
 * parameter, so expected colours are looked up in the palette while the test runs. The remaining
 * tests cover repeated attaching and the area that reacts to clicks.
 */
#include "ui/kit/KsCheckBox.h"

#include "KitPixels.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <vector>

namespace {

using Colour = QColor KsPalette::*;

// One look of the check box. The colours are pointers to KsPalette members, so a single table
// serves both themes: p.*c.border picks the value from whichever palette is active.
struct BoxCase {
    const char* name;
    Qt::CheckState state;
    bool disabled;
    Colour border;
    Colour inside;
    Colour tick;  // at a pixel the tick covers when drawn
};

// Where tick and inside name the same colour, no tick may be drawn. The indeterminate row
// therefore expects the same look as the unchecked one.
const BoxCase kBoxCases[] = {
    {"unchecked", Qt::Unchecked, false, &KsPalette::CheckBorder, &KsPalette::EditBackground, &KsPalette::EditBackground},
    {"checked", Qt::Checked, false, &KsPalette::Accent, &KsPalette::Accent, &KsPalette::PrimaryText},
    {"disabled unchecked", Qt::Unchecked, true, &KsPalette::DisabledBorder, &KsPalette::EditBackground,
     &KsPalette::EditBackground},
    {"disabled checked", Qt::Checked, true, &KsPalette::DisabledText, &KsPalette::DisabledBackground,
     &KsPalette::DisabledText},
    {"indeterminate", Qt::PartiallyChecked, false, &KsPalette::CheckBorder, &KsPalette::EditBackground,
     &KsPalette::EditBackground},
};

class KsCheckBoxPixels : public KitThemeTest {};

TEST_P(KsCheckBoxPixels, BoxGeometryAndColoursAtHeights20And13)
{
    const KsPalette& p = KsTheme::Palette();
    // The box starts at (h - 14) / 2: y 3 at 20 pixels, y 0 at 13.
    for (const int height : {20, 13}) {
        // (20 - 14) / 2 is 3. (13 - 14) / 2 is -1 / 2, which integer division cuts to 0, so the
        // low control starts its box at the top and loses the last row.
        const int y0 = height == 20 ? 3 : 0;
        for (const BoxCase& c : kBoxCases) {
            SCOPED_TRACE(std::string(c.name) + " at height " + std::to_string(height));
            QCheckBox box(QStringLiteral("自动刷新"));
            box.setTristate(c.state == Qt::PartiallyChecked);
            box.setCheckState(c.state);
            box.setEnabled(!c.disabled);
            box.resize(120, height);
            KsCheckBox::Attach(&box, false);
            const QImage image = RenderWidget(box);

            // The 14-pixel box spans columns 2 to 15 and rows y0 to y0 + 13, so the sampled edge
            // pixels are its outermost ones.
            EXPECT_EQ(PixelAt(image, 9, y0), p.*c.border);      // top edge
            EXPECT_EQ(PixelAt(image, 2, y0 + 7), p.*c.border);  // left edge
            EXPECT_EQ(PixelAt(image, 15, y0 + 7), p.*c.border); // right edge
            EXPECT_EQ(PixelAt(image, 10, y0 + 11), p.*c.inside);
            EXPECT_EQ(PixelAt(image, 6, y0 + 8), p.*c.tick);
            EXPECT_EQ(PixelAt(image, 1, y0 + 7), p.Background);
            EXPECT_EQ(PixelAt(image, 17, y0 + 7), p.Background);
            if (height == 20) {
                EXPECT_EQ(PixelAt(image, 9, 2), p.Background);
                EXPECT_EQ(PixelAt(image, 9, 16), p.*c.border);  // bottom edge, last row of the box
                EXPECT_EQ(PixelAt(image, 9, 17), p.Background);
            } else {
                // The bottom edge falls on row 13, outside the control.
                EXPECT_EQ(PixelAt(image, 9, 12), p.*c.inside);
            }
        }
    }
}

TEST_P(KsCheckBoxPixels, OneRadioDotAfterClickingEitherOfAGroup)
{
    const KsPalette& p = KsTheme::Palette();
    // Radio buttons are exclusive among siblings, so the two need a common parent for a click on
    // one to clear the other.
    QWidget page;
    auto* dark = new QRadioButton(QStringLiteral("深色主题"), &page);
    auto* light = new QRadioButton(QStringLiteral("浅色主题"), &page);
    dark->setGeometry(0, 0, 120, 20);
    light->setGeometry(0, 30, 120, 20);
    std::vector<QRadioButton*> radios{dark, light};
    for (QRadioButton* radio : radios)
        KsCheckBox::Attach(radio, true);

    // The dot covers (6, y0 + 4) to (12, y0 + 10); its middle is (8, 9) at y0 = 3.
    for (QRadioButton* clicked : {light, dark, light}) {
        QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
        int dots = 0;
        for (QRadioButton* radio : radios) {
            const QImage image = RenderWidget(*radio);
            const QColor middle = PixelAt(image, 8, 9);
            const bool dot = middle == p.Accent;
            // A middle pixel of some third colour, such as a half-blended one, must fail here and
            // not pass as "no dot".
            EXPECT_TRUE(dot || middle == p.EditBackground) << middle.name().toStdString();
            EXPECT_EQ(dot, radio == clicked);
            // The round outline is antialiased everywhere.
            EXPECT_TRUE(IsNear(PixelAt(image, 2, 10), dot ? p.Accent : p.CheckBorder, 24));
            dots += dot;
        }
        EXPECT_EQ(dots, 1);
    }
}

TEST_P(KsCheckBoxPixels, DisabledCheckedRadioHasADisabledDot)
{
    const KsPalette& p = KsTheme::Palette();
    QRadioButton radio(QStringLiteral("浅色主题"));
    radio.resize(120, 20);
    radio.setChecked(true);
    radio.setEnabled(false);
    KsCheckBox::Attach(&radio, true);
    const QImage image = RenderWidget(radio);
    EXPECT_EQ(PixelAt(image, 8, 9), p.DisabledText);
    // Pixel (4, 7) lies inside the ring but left of the dot, which begins at x 6. A disabled radio
    // keeps EditBackground there, unlike the disabled checked box with its DisabledBackground.
    EXPECT_EQ(PixelAt(image, 4, 7), p.EditBackground);
}

TEST(KsCheckBox, AttachesOnceAndKeepsToggling)
{
    QCheckBox box(QStringLiteral("自动刷新"));
    box.resize(120, 20);
    KsCheckBox* first = KsCheckBox::Attach(&box, false);
    // The second call asks for a radio, yet the first attachment and its kind stay.
    EXPECT_EQ(KsCheckBox::Attach(&box, true), first);
    EXPECT_FALSE(first->IsRadio());
    EXPECT_EQ(KsCheckBox::FromWidget(&box), first);

    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(box.isChecked());
    // At height 20 the box starts at y 3, so (10, 14) is an inside pixel away from the tick, and
    // it is Accent only when checked.
    EXPECT_EQ(PixelAt(RenderWidget(box), 10, 14), KsTheme::Palette().Accent);
}

TEST(KsCheckBox, AClickAnywhereInTheControlTogglesIt)
{
    // The settings page's check box is 160 wide and its label ends near
    // x 130; the radio buttons are 84 wide.
    QWidget page;
    auto* box = new QCheckBox(QStringLiteral("行情列表自动刷新"), &page);
    box->setFont(KsTheme::Font(13, false));
    box->setGeometry(0, 0, 160, 24);
    auto* dark = new QRadioButton(QStringLiteral("深色主题"), &page);
    auto* light = new QRadioButton(QStringLiteral("浅色主题"), &page);
    dark->setGeometry(0, 40, 84, 22);
    light->setGeometry(100, 40, 84, 22);
    KsCheckBox::Attach(box, false);
    KsCheckBox::Attach(dark, true);
    KsCheckBox::Attach(light, true);

    // These hit the box (3, 15), the gap (20), the label (60) and the empty space after it (140,
    // 159); 159 is the last column of the control.
    for (const int x : {3, 15, 20, 60, 140, 159}) {
        SCOPED_TRACE("x " + std::to_string(x));
        const bool before = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(x, 12));
        EXPECT_NE(box->isChecked(), before);
        // Checking the other radio first makes sure the click on dark has something to change in
        // every round.
        light->setChecked(true);
        // The radios are only 84 wide, so 140 and 159 are cut to 83, their last column.
        QTest::mouseClick(dark, Qt::LeftButton, Qt::NoModifier, QPoint(qMin(x, 83), 11));
        EXPECT_TRUE(dark->isChecked());
        EXPECT_FALSE(light->isChecked());
    }
}

TEST_P(KsCheckBoxPixels, LabelStartsAtX22InTextOrDisabledText)
{
    const KsPalette& p = KsTheme::Palette();
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "enabled");
        QCheckBox box(QStringLiteral("自动刷新行情"));
        box.resize(140, 20);
        box.setEnabled(!disabled);
        KsCheckBox::Attach(&box, false);
        const QImage image = RenderWidget(box);
        const QColor ink = disabled ? p.DisabledText : p.Text;
        const QColor otherInk = disabled ? p.Text : p.DisabledText;
        int inked = 0;
        int otherInked = 0;
        int inGap = 0;
        for (int y = 0; y < 20; ++y) {
            // Columns 17 to 21 separate the box from the label and must be pure background on
            // every row.
            for (int x = 17; x < 22; ++x)
                inGap += PixelAt(image, x, y) != p.Background;
            for (int x = 22; x < 140; ++x) {
                // Only pixels of exactly the ink colour count; the blended edges of the glyphs
                // match neither colour.
                inked += PixelAt(image, x, y) == ink;
                otherInked += PixelAt(image, x, y) == otherInk;
            }
        }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(otherInked, 0);
        EXPECT_EQ(inGap, 0);
    }
}

// Runs each TEST_P of this suite with the parameter false and then true.
INSTANTIATE_TEST_SUITE_P(Themes, KsCheckBoxPixels, ::testing::Bool(), ThemeName);

}
