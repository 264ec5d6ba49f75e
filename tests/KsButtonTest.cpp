/*
 * Attaches KsButton to plain push buttons, renders them into images and compares single pixels
 * with the current theme's palette. States are set up by sending events straight to the button or
 * setting its down flag, so no window has to be shown and the real cursor plays no part. The
 * parameterised tests run in both themes, with the fixture choosing the theme before the body
 * reads the palette. The last three tests run once, under whatever theme is current. The rise and
 * fall scheme is shared between tests, so the test that changes it puts it back.
 */
#include "ui/kit/KsButton.h"

#include "KitPixels.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Colour = QColor KsPalette::*;

// Press includes hovering: the state table test moves the pointer over the button for anything but
// None, then also sets it down.
enum class Hold { None, Hover, Press };

// Colours are held as pointers to palette members, not as values, because the table is built once
// while the palette depends on the theme of the running test.
struct ButtonCase {
    const char* name;
    bool primary;
    bool disabled;
    Hold hold;
    Colour fill;    // null: the primary hover blend
    Colour border;  // null: the primary hover blend
};

// A primary button's border matches its fill, except when disabled. Hovering must not change a
// disabled button.
const ButtonCase kCases[] = {
    {"normal", false, false, Hold::None, &KsPalette::ButtonBackground, &KsPalette::ButtonBorder},
    {"normal hovered", false, false, Hold::Hover, &KsPalette::ButtonHoverBackground, &KsPalette::Accent},
    {"normal pressed", false, false, Hold::Press, &KsPalette::ButtonPressedBackground, &KsPalette::Accent},
    {"normal disabled", false, true, Hold::None, &KsPalette::DisabledBackground, &KsPalette::DisabledBorder},
    {"primary", true, false, Hold::None, &KsPalette::PrimaryBackground, &KsPalette::PrimaryBackground},
    {"primary hovered", true, false, Hold::Hover, nullptr, nullptr},
    {"primary pressed", true, false, Hold::Press, &KsPalette::PrimaryPressed, &KsPalette::PrimaryPressed},
    {"primary disabled", true, true, Hold::None, &KsPalette::DisabledBackground, &KsPalette::DisabledBorder},
    {"primary disabled hovered", true, true, Hold::Hover, &KsPalette::DisabledBackground, &KsPalette::DisabledBorder},
    {"normal hovered and pressed", false, false, Hold::Press, &KsPalette::ButtonPressedBackground, &KsPalette::Accent},
};

void MoveOver(QPushButton& button)
{
    // The point lies inside the button and no mouse button is held, so this is a plain hover even
    // when sent during a press.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &move);
}

void Leave(QPushButton& button)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
}

// A button of 100 x 30 on a dialog, as the pages have them.
struct ButtonOnDialog {
    // Declared before the button, whose initialiser takes the dialog as parent. The dialog also
    // deletes the button.
    QDialog dialog;
    QPushButton* button = new QPushButton(QStringLiteral("确定"), &dialog);

    ButtonOnDialog() { button->setGeometry(0, 0, 100, 30); }
};

class KsButtonPixels : public KitThemeTest {};

TEST_P(KsButtonPixels, FillAndBorderFollowTheStateTable)
{
    const KsPalette& p = KsTheme::Palette();
    // The hover colour of a primary button is computed from two palette entries, so the table
    // marks it with null.
    const QColor blend = KsTheme::Blend(p.PrimaryBackground, p.PrimaryPressed, 30);
    for (const ButtonCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ButtonOnDialog fixture;
        QPushButton& button = *fixture.button;
        KsButton::Attach(&button, c.primary);
        button.setEnabled(!c.disabled);
        if (c.hold != Hold::None)
            MoveOver(button);
        // Sets the pressed look directly, without a mouse press and without emitting pressed or
        // clicked.
        if (c.hold == Hold::Press)
            button.setDown(true);

        const QImage image = RenderWidget(button);
        const QColor fill = c.fill ? p.*c.fill : blend;
        const QColor border = c.border ? p.*c.border : blend;
        // Four pixels in from either side is past the border and the rounding but still clear of
        // the centred text.
        EXPECT_EQ(PixelAt(image, 4, 15), fill);
        EXPECT_EQ(PixelAt(image, 95, 15), fill);
        // Border samples sit at the middle of each edge, away from the rounded corners. At 100 x
        // 30 the last column is 99 and the last row 29.
        EXPECT_EQ(PixelAt(image, 50, 0), border);
        EXPECT_EQ(PixelAt(image, 50, 29), border);
        EXPECT_EQ(PixelAt(image, 0, 15), border);
        EXPECT_EQ(PixelAt(image, 99, 15), border);
        // Outside the rounded corner the dialog background shows.
        EXPECT_EQ(PixelAt(image, 0, 0), p.Background);
        EXPECT_EQ(PixelAt(image, 99, 29), p.Background);
    }
}

TEST_P(KsButtonPixels, ReleasedAndLeftGoesBackToNormal)
{
    const KsPalette& p = KsTheme::Palette();
    ButtonOnDialog fixture;
    QPushButton& button = *fixture.button;
    KsButton* wrapper = KsButton::Attach(&button, false);

    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    MoveOver(button);
    EXPECT_EQ(PixelAt(RenderWidget(button), 4, 15), p.ButtonPressedBackground);
    EXPECT_EQ(PixelAt(RenderWidget(button), 50, 0), p.Accent);

    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    // Releasing ends only the press; the pointer still counts as over the button until it leaves,
    // and the hover colours would show.
    Leave(button);
    EXPECT_FALSE(wrapper->IsHovered());
    const QImage image = RenderWidget(button);
    EXPECT_EQ(PixelAt(image, 4, 15), p.ButtonBackground);
    EXPECT_EQ(PixelAt(image, 50, 0), p.ButtonBorder);
}

TEST_P(KsButtonPixels, CornersShowSurfaceOutsideADialog)
{
    // A plain widget as parent, not a dialog: the corner must then take Surface instead of
    // Background.
    QWidget panel;
    auto* button = new QPushButton(QStringLiteral("刷新"), &panel);
    button->setGeometry(0, 0, 80, 26);
    KsButton::Attach(button, false);
    const QImage image = RenderWidget(*button);
    EXPECT_EQ(PixelAt(image, 0, 0), KsTheme::Palette().Surface);
    EXPECT_EQ(PixelAt(image, 4, 13), KsTheme::Palette().ButtonBackground);
}

// A primary button standing for an order's side: the rising or falling
// text colour as its fill while a scheme is chosen, swapped for 绿涨红跌,
// with its text at 4.5:1 or more on it; with 不着色, or no side, the
// primary colours. A normal button ignores the side.
TEST_P(KsButtonPixels, ASidesFillFollowsTheSchemeAndKeepsItsTextReadable)
{
    using Scheme = KsRiseFall::Scheme;
    using Trend = KsRiseFall::Trend;
    const KsPalette& p = KsTheme::Palette();
    const struct {
        Scheme scheme;
        Trend trend;
        bool primary;
        QColor fill;
    } cases[] = {
        {Scheme::RedRising, Trend::Rising, true, p.GridRise},    {Scheme::RedRising, Trend::Falling, true, p.GridFall},
        {Scheme::GreenRising, Trend::Rising, true, p.GridFall},  {Scheme::GreenRising, Trend::Falling, true, p.GridRise},
        {Scheme::Plain, Trend::Rising, true, p.PrimaryBackground}, {Scheme::RedRising, Trend::Flat, true, p.PrimaryBackground},
        {Scheme::RedRising, Trend::Rising, false, p.ButtonBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.scheme)) + " " + std::to_string(static_cast<int>(c.trend)));
        KsRiseFall::SetScheme(c.scheme);
        ButtonOnDialog fixture;
        KsButton::Attach(fixture.button, c.primary)->SetTrend(c.trend);
        const QImage image = RenderWidget(*fixture.button);
        EXPECT_EQ(PixelAt(image, 4, 15), c.fill);
        // Only the normal button has a border colour of its own; the primary cases expect the
        // border to equal the fill.
        EXPECT_EQ(PixelAt(image, 50, 0), c.fill == p.ButtonBackground ? p.ButtonBorder : c.fill);
        const QColor text = c.primary ? p.PrimaryText : p.ButtonText;
        // The contrast limit is asked only of the rise and fall fills, not of the ordinary primary
        // or normal ones.
        const bool sided = c.fill == p.GridRise || c.fill == p.GridFall;
        if (sided) {
            EXPECT_GE(ContrastRatio(text, c.fill), 4.5)
                << text.name().toStdString() << " on " << c.fill.name().toStdString();
        }
        // The text is drawn in its colour.
        int inked = 0;
        // Counts exact matches only. Antialiased glyph edges are mixed with the fill, so one fully
        // inked pixel is enough.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += PixelAt(image, x, y) == text;
        EXPECT_GT(inked, 0);
    }
    // Failed EXPECT checks do not leave the test, so this is still reached and later tests start
    // from Plain.
    KsRiseFall::SetScheme(Scheme::Plain);
}

INSTANTIATE_TEST_SUITE_P(Themes, KsButtonPixels, ::testing::Bool(), ThemeName);

TEST(KsButton, AmpersandIsDrawnAsItself)
{
    // As a mnemonic marker a lone "&" would draw nothing at all.
    ButtonOnDialog fixture;
    fixture.button->setText(QStringLiteral("&"));
    KsButton::Attach(fixture.button, false);
    const QImage image = RenderWidget(*fixture.button);
    const QColor fill = KsTheme::Palette().ButtonBackground;
    int inked = 0;
    // The box spans x 30 to 69 and y 5 to 24, inside the border and corners, so a pixel that
    // differs from the fill belongs to the text.
    for (int y = 5; y < 25; ++y)
        for (int x = 30; x < 70; ++x)
            inked += PixelAt(image, x, y) != fill;
    EXPECT_GT(inked, 5);
}

TEST(KsButton, AttachesOnceAndKeepsTheClickSignal)
{
    ButtonOnDialog fixture;
    QPushButton& button = *fixture.button;
    KsButton* first = KsButton::Attach(&button, true);
    // A second Attach must return the existing wrapper and ignore its new primary argument, so the
    // button stays primary.
    EXPECT_EQ(KsButton::Attach(&button, false), first);
    EXPECT_TRUE(first->IsPrimary());
    EXPECT_EQ(KsButton::FromWidget(&button), first);

    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    // One click from the mouse and one from the space bar.
    EXPECT_EQ(clicked.count(), 2);
}

TEST(KsButton, HoverFollowsMovesAndLeave)
{
    ButtonOnDialog fixture;
    QPushButton& button = *fixture.button;
    KsButton* wrapper = KsButton::Attach(&button, false);
    EXPECT_FALSE(wrapper->IsHovered());
    MoveOver(button);
    EXPECT_TRUE(wrapper->IsHovered());
    Leave(button);
    EXPECT_FALSE(wrapper->IsHovered());
}

}
