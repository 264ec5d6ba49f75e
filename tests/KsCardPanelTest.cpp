/*
 * Checks KsCardPanel at three levels: the pure layout of card bodies, the widget that keeps
 * sections and lays them out again on resize, and the painting of cards into an image. Layout
 * results feed Paint, so the pixel positions in the paint test follow from the same body
 * rectangles as the layout table. The last test looks at the palettes that child widgets receive
 * from the panel.
 */
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsTheme.h"

namespace {

// Builds one section per weight, with the same title and a non-empty hint; tests that need a card
// without a hint clear it afterwards.
std::vector<KsCardSection> Sections(std::initializer_list<int> weights)
{
    std::vector<KsCardSection> sections;
    for (int weight : weights)
        sections.push_back({QStringLiteral("标题"), QStringLiteral("提示文字"), weight});
    return sections;
}

// A body keeps 12 pixels free on the left and right, so a panel 280 wide gives 256. The bottom is
// exclusive: top 40 and bottom 380 mean a height of 340.
QRect Body(int top, int bottom, int width)
{
    return QRect(12, top, width - 24, bottom - top);
}

TEST(KsCardPanelTest, BodiesShareTheFreeHeightByWeight)
{
    struct Case {
        std::initializer_list<int> weights;
        int height;
        std::vector<QRect> bodies;
    };
    // Each card costs 38 + 14 pixels around its body and the weights share the rest. For weights 2
    // and 1 at height 600 that is 600 - 76 - 28 + 14 = 510, so 340 and 170. Weights of zero or
    // less count as 1, giving 255 each. A body never gets less than 40, even when the cards then
    // run past the panel, as at heights 100 and 30.
    const Case cases[] = {
        {{2, 1}, 600, {Body(40, 380, 280), Body(418, 588, 280)}},
        {{0, -3}, 600, {Body(40, 295, 280), Body(333, 588, 280)}},
        {{1, 1}, 100, {Body(40, 80, 280), Body(118, 158, 280)}},
        {{1, 2}, 30, {Body(40, 80, 280), Body(118, 158, 280)}},
        {{1}, 200, {Body(40, 188, 280)}},
    };
    for (const Case& c : cases) {
        const std::vector<KsCardSection> sections = Sections(c.weights);
        const KsCardPanel::Bodies bodies =
            KsCardPanel::Layout(QSize(280, c.height), sections.data(), int(sections.size()));
        // Runs over all slots, because those without a section must hold a null rectangle.
        for (size_t i = 0; i < KsCardPanel::MaxSections; ++i)
            EXPECT_EQ(bodies[i], i < c.bodies.size() ? c.bodies[i] : QRect()) << c.height << " card " << i;
    }
}

TEST(KsCardPanelTest, SetSectionsKeepsSixAndCountZeroEmptiesWithoutLayout)
{
    QWidget window;
    KsCardPanel panel;
    ASSERT_TRUE(panel.Create(&window, QRect(0, 96, 280, 600), 1001));
    EXPECT_FALSE(KsCardPanel().Create(nullptr, QRect(0, 0, 10, 10), 1));

    const std::vector<KsCardSection> seven = Sections({1, 1, 1, 1, 1, 1, 1});
    panel.SetSections(seven.data(), 7);
    EXPECT_EQ(panel.SectionCount(), 6);
    EXPECT_FALSE(panel.BodyRect(5).isEmpty());

    const std::vector<KsCardSection> two = Sections({2, 1});
    panel.SetSections(two.data(), 2);
    EXPECT_EQ(panel.BodyRect(1), Body(418, 588, 280));
    EXPECT_TRUE(panel.BodyRect(2).isNull());

    // A count of zero drops the sections but does not run the layout, so the old rectangle is
    // still reported. Callers have to go by SectionCount and not by BodyRect.
    panel.SetSections(two.data(), 0);
    EXPECT_EQ(panel.SectionCount(), 0);
    EXPECT_EQ(panel.BodyRect(1), Body(418, 588, 280));
    // A null pointer counts as no sections, whatever the count says.
    panel.SetSections(nullptr, 2);
    EXPECT_EQ(panel.SectionCount(), 0);

    panel.SetSections(two.data(), 2);
    // Qt holds back the resize event of a hidden widget, so the window is shown before the new
    // size can reach the layout.
    window.show();
    panel.resize(300, 300);
    EXPECT_EQ(panel.BodyRect(0).width(), 276);
    EXPECT_EQ(panel.BodyRect(0).top(), 40);
    // 300 - 76 - 14 leaves 210 for both bodies, and weight 2 of 3 takes 140.
    EXPECT_EQ(panel.BodyRect(0).height(), 2 * (300 - 76 - 14) / 3);
}

TEST(KsCardPanelTest, PaintDrawsCardsBarsAndShorterEmptyHintCards)
{
    const QSize size(280, 600);
    std::vector<KsCardSection> sections = Sections({2, 1});
    // Only the second card loses its hint, so one image shows both card heights.
    sections[1].hint.clear();
    const KsCardPanel::Bodies bodies = KsCardPanel::Layout(size, sections.data(), 2);
    const QFont title = KsTheme::MakeFont(14, true);
    const QFont hint = KsTheme::MakeFont(12, false);

    for (bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        const KsPalette& palette = KsTheme::Palette();
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        KsCardPanel::Paint(painter, QRect(QPoint(0, 0), size), sections.data(), 2, bodies,
                           QStringLiteral("VelmoraStockAgent V1.0.0"), {title, hint, hint});
        painter.end();

        // The bodies end at 380 and 588. With a hint the card runs on below its body and the
        // background starts at 388; without one, the border already comes at 589.
        EXPECT_EQ(image.pixelColor(4, 4), palette.Background);
        EXPECT_EQ(image.pixelColor(260, 370), palette.CardBackground);
        EXPECT_EQ(image.pixelColor(15, 40 - 14), palette.Accent);
        EXPECT_EQ(image.pixelColor(140, 380 + 5), palette.CardBackground);  // hint: card ends 8 below
        EXPECT_EQ(image.pixelColor(140, 388), palette.Background);
        EXPECT_EQ(image.pixelColor(250, 588), palette.CardBackground);  // no hint: card ends 2 below
        EXPECT_EQ(image.pixelColor(250, 589), palette.Border);
        EXPECT_EQ(image.pixelColor(250, 591), palette.Background);
        EXPECT_EQ(image.pixelColor(10, 200), palette.Border);               // card outline at L - 2
    }
    // A plain TEST has no TearDown to restore the theme, and the loop ends on light.
    KsTheme::SetDark(true);
}

TEST(KsCardPanelTest, ChildrenGetTheCardColourAnswers)
{
    QWidget window;
    KsCardPanel panel;
    panel.Create(&window, QRect(0, 0, 280, 400), 1001);
    auto* label = new QLabel(QStringLiteral("说明"), &panel);
    auto* edit = new QLineEdit(&panel);
    auto* other = new QWidget(&panel);
    const QPalette before = other->palette();
    // Polishing normally waits until a widget is shown. Forcing it here lets the palettes be read
    // without showing the window.
    for (QWidget* child : std::initializer_list<QWidget*>{label, edit, other})
        child->ensurePolished();

    const KsPalette& palette = KsTheme::Palette();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), palette.TextSecondary);
    // A fully transparent window colour lets the card show through behind the label.
    EXPECT_EQ(label->palette().color(QPalette::Window).alpha(), 0);
    EXPECT_EQ(edit->palette().color(QPalette::Text), palette.EditText);
    EXPECT_EQ(edit->palette().color(QPalette::Base), palette.EditBackground);
    // A child that is neither label nor edit keeps the palette it had before.
    EXPECT_EQ(other->palette(), before);
}

}  // namespace
