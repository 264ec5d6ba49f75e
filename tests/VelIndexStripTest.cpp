// The index strip's drawing, from a view alone, and its widget's clicks.
#include "KitPixels.h"
#include "PaintCounter.h"

#include "ui/kit/KsPalette.h"
#include "ui/windows/VelIndexStrip.h"
#include "ui/windows/VelIndexStripPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace {

using Trend = KsRiseFall::Trend;

class VelIndexStripPaint : public KitThemeTest {
protected:
    void TearDown() override
    {
        KsRiseFall::SetScheme(KsRiseFall::Scheme::Plain);
        KitThemeTest::TearDown();
    }
};

// The strip alone in a bar of its own size, shown on screen.
class VelIndexStripShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        strip->setGeometry(QRect(QPoint(0, 0), strip->sizeHint()));
        bar.resize(strip->size());
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    QWidget bar;
    CVelIndexStrip* strip = new CVelIndexStrip(&bar);
};

// The colours found in the columns [left, right) of the image.
std::set<QRgb> ColoursIn(const QImage& image, int left, int right)
{
    std::set<QRgb> colours;
    for (int x = left; x < right; ++x) {
        for (int y = 0; y < image.height(); ++y)
            colours.insert(image.pixel(x, y));
    }
    return colours;
}

} // namespace

// Each name in the status bar's text colour; the figures of a rise and a
// fall in the colours of the scheme, or in the text colour while it is
// plain; an unknown level plain; the hovered slot on the hover colour.
TEST_P(VelIndexStripPaint, NamesPlainFiguresInTheSchemesColours)
{
    const KsPalette& p = KsTheme::Palette();
    VelIndexStripView view;
    view.entries[0] = {QStringLiteral("上证"), QStringLiteral("3312.45"), QStringLiteral("+0.62%"), Trend::Rising};
    view.entries[1] = {QStringLiteral("深证"), QStringLiteral("10488.10"), QStringLiteral("-0.50%"), Trend::Falling};
    view.entries[2] = {QStringLiteral("创业"), QStringLiteral("--"), QString(), Trend::Flat};
    view.hovered = 2;
    // Without antialiasing every pixel of a glyph is its pen's colour.
    QFont font = KsTheme::MakeFont(12, false);
    font.setStyleStrategy(QFont::NoAntialias);
    const QRect rect(0, 0, VelIndexStripPainter::Width(font), 25);
    const int nameWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("上证 "));

    const struct {
        const char* name;
        KsRiseFall::Scheme scheme;
        QColor rising, falling;
    } cases[] = {{"plain", KsRiseFall::Scheme::Plain, p.StatusText, p.StatusText},
                 {"red-up", KsRiseFall::Scheme::RedRising, p.GridRise, p.GridFall},
                 {"green-up", KsRiseFall::Scheme::GreenRising, p.GridFall, p.GridRise}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KsRiseFall::SetScheme(c.scheme);
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        VelIndexStripPainter::Paint(painter, rect, view, font);
        painter.end();
        const QColor figures[] = {c.rising, c.falling, p.StatusText};
        for (int i = 0; i < VelIndexCodes::kCount; ++i) {
            SCOPED_TRACE(i);
            const QRect slot = VelIndexStripPainter::SlotRect(rect, i);
            const QColor background = i == view.hovered ? p.ButtonHoverBackground : p.StatusBackground;
            const int figuresLeft = slot.left() + 8 + nameWidth;
            EXPECT_EQ(ColoursIn(image, slot.left(), figuresLeft),
                      (std::set<QRgb>{background.rgb(), p.StatusText.rgb()}));
            EXPECT_EQ(ColoursIn(image, figuresLeft, slot.right() + 1),
                      (std::set<QRgb>{background.rgb(), figures[i].rgb()}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, VelIndexStripPaint, ::testing::Bool(), ThemeName);

// A click on a slot asks for its index's chart; the pointer on one shows
// its full name and its change in points and percent.
TEST_F(VelIndexStripShown, AClickChoosesTheIndexUnderThePointer)
{
    EngineApi::QuoteItem item;
    item.code = "SH000001";
    item.last = 3312.45;
    item.change = 20.31;
    item.change_pct = 0.62;
    strip->Take({item});
    QSignalSpy chosen(strip, &CVelIndexStrip::IndexChosen);
    const char* const codes[] = {"sh000001", "sz399001", "sz399006"};
    const char* const tips[] = {"上证指数 3312.45 +20.31 +0.62%", "深证成指 --", "创业板指 --"};
    for (int i = 0; i < VelIndexCodes::kCount; ++i) {
        const QPoint at = VelIndexStripPainter::SlotRect(strip->rect(), i).center();
        QTest::mouseMove(strip, at);
        EXPECT_EQ(strip->View().hovered, i);
        EXPECT_EQ(strip->toolTip(), QString::fromUtf8(tips[i]));
        QTest::mouseClick(strip, Qt::LeftButton, {}, at);
        ASSERT_EQ(chosen.count(), i + 1);
        EXPECT_EQ(chosen.at(i).at(0).toString(), QString::fromLatin1(codes[i]));
    }
    QTest::mouseClick(strip, Qt::RightButton, {}, VelIndexStripPainter::SlotRect(strip->rect(), 0).center());
    EXPECT_EQ(chosen.count(), VelIndexCodes::kCount) << "only the left button";
}

// Quotes that change nothing shown (a market at lunch or closed answers the
// same every second) paint nothing; a level that moved paints the strip.
TEST_F(VelIndexStripShown, TheSameQuotesAgainPaintNothing)
{
    QCoreApplication::processEvents();
    PaintCounter counter;
    strip->installEventFilter(&counter);
    EngineApi::QuoteItem item;
    item.code = "sz399006";
    item.last = 2100.5;
    const struct {
        double last;
        int paints;
    } steps[] = {{2100.5, 1}, {2100.5, 1}, {2100.504, 1}, {2101, 2}, {0, 3}, {0, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.last);
        item.last = step.last;
        strip->Take({item});
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, step.paints);
    }
}
