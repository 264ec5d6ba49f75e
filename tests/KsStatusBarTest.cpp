/*
 * Checks the status bar as a widget inside a window and through its static Paint function, which
 * draws into an image without one. The bar created last becomes the current one, and the static
 * setters send their text to it, so callers need no pointer; that current bar is shared state and
 * each test has to let its bars go. Repaint tests first let the window settle, then count paint
 * events with a filter. Pixel tests look for ink, meaning pixels that differ from the status
 * background, in the message, middle and clock areas.
 */
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

#include "PaintCounter.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"

namespace {


TEST(KsStatusBarTest, CurrentSettersDoNothingWithoutABar)
{
    // Relies on no earlier test having left a bar alive, since the current bar is shared by the
    // whole process. The two setters that follow must simply drop their text.
    EXPECT_EQ(KsStatusBar::Current(), nullptr);
    KsStatusBar::SetCurrentMessage(QStringLiteral("无人接收"));
    KsStatusBar::SetCurrentRightText(QStringLiteral("12:00:00"));

    QWidget window;
    auto first = std::make_unique<KsStatusBar>();
    // A failed Create must not register the bar. The same object can be created properly
    // afterwards, as the next lines do.
    EXPECT_FALSE(first->Create(nullptr, QRect(0, 0, 400, 26), 1003));
    EXPECT_EQ(KsStatusBar::Current(), nullptr);
    ASSERT_TRUE(first->Create(&window, QRect(0, 0, 400, 26), 1003));
    EXPECT_EQ(KsStatusBar::Current(), first.get());
    EXPECT_TRUE(first->Message().isEmpty());
    KsStatusBar::SetCurrentMessage(QStringLiteral("就绪"));
    EXPECT_EQ(first->Message(), QStringLiteral("就绪"));

    // Declared after window, so it is destroyed before its parent. In the other order the parent
    // would try to delete an object on the stack.
    KsStatusBar second;
    second.Create(&window, QRect(0, 30, 400, 26), 1004);
    EXPECT_EQ(KsStatusBar::Current(), &second);
    // Destroying a bar that is no longer current must leave the newer one registered. Clearing the
    // pointer unconditionally would cut second off from the setters below.
    first.reset();
    EXPECT_EQ(KsStatusBar::Current(), &second);
    KsStatusBar::SetCurrentRightText(QStringLiteral("12:00:01"));
    EXPECT_EQ(second.RightText(), QStringLiteral("12:00:01"));
}

TEST(KsStatusBarTest, CurrentBarIsGoneOnceDestroyed)
{
    QWidget window;
    {
        KsStatusBar bar;
        bar.Create(&window, QRect(0, 0, 400, 26), 1003);
    }
    EXPECT_EQ(KsStatusBar::Current(), nullptr);
    KsStatusBar::SetCurrentMessage(QStringLiteral("关闭中"));
    KsStatusBar::SetCurrentRightText(QStringLiteral("关闭中"));
    EXPECT_EQ(KsStatusBar::Current(), nullptr);
}

TEST(KsStatusBarTest, SameTextTwiceRepaintsOnce)
{
    QWidget window;
    window.resize(400, 60);
    KsStatusBar bar;
    bar.Create(&window, QRect(0, 0, 400, 26), 1003);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets the paints caused by showing the window finish before the filter goes in; otherwise
    // they would be counted as if the setters had caused them.
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);

    struct Step {
        bool right;
        const char* text;
        // Running total after the step, not the paints of that step. The totals 1, 1, 2, 2, 3 mean
        // that repeating a text adds nothing, for the message and the right text alike.
        int paints;
    };
    const Step steps[] = {
        {false, "委托已提交柜台", 1}, {false, "委托已提交柜台", 1}, {true, "2026-01-05 09:30:00", 2},
        {true, "2026-01-05 09:30:00", 2}, {false, "委托被柜台拒绝", 3},
    };
    for (const Step& step : steps) {
        const QString text = QString::fromUtf8(step.text);
        step.right ? KsStatusBar::SetCurrentRightText(text) : KsStatusBar::SetCurrentMessage(text);
        // Setters only schedule an update, so the events have to run before counting. Doing this
        // at every step also keeps Qt from merging two steps into one paint.
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, step.paints) << step.text;
    }
}

TEST(KsStatusBarTest, ClockTickRepaintsOnlyTheClockAndKeepsTheMessage)
{
    QWidget window;
    window.resize(400, 60);
    KsStatusBar bar;
    bar.Create(&window, QRect(0, 0, 400, 26), 1003);
    KsStatusBar::SetCurrentMessage(QStringLiteral("委托已提交柜台"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);

    KsStatusBar::SetCurrentRightText(QStringLiteral("2026-01-05 09:30:01"));
    QCoreApplication::processEvents();
    ASSERT_EQ(counter.paints, 1);
    // The clock owns the last 150 pixels: in a 400-pixel bar it starts at 400 - 150 = 250. A wider
    // rectangle would mean the message is redrawn with each tick.
    EXPECT_EQ(counter.lastRect, QRect(250, 0, 150, 26));

    // A whole paint still draws the message beside the new clock.
    const QImage shown = window.grab().toImage();
    const QColor background = KsTheme::Palette().StatusBackground;
    bool messageInk = false;
    // Scans one row at mid-height, beginning at the message's left margin of 12. The bar sits at
    // the window's origin, so window and bar coordinates agree.
    for (int x = 12; x < 120 && !messageInk; ++x)
        messageInk = shown.pixelColor(x, 13) != background;
    EXPECT_TRUE(messageInk);
}

// Tells whether a pixel in columns x0 up to but not including x1 differs from the background. Rows
// 0 and 1 are skipped because the border line along the top would otherwise count as ink in each
// column.
bool HasInk(const QImage& image, int x0, int x1, const QColor& background)
{
    for (int x = x0; x < x1; ++x) {
        for (int y = 2; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != background)
                return true;
        }
    }
    return false;
}

TEST(KsStatusBarTest, LongMessageEndsInAnEllipsisBeforeTheRightText)
{
    const QSize size(400, 26);
    const QFont messageFont = KsTheme::MakeFont(12, false);
    const QFont rightFont = KsTheme::MakeFont(12, true);
    const QString longMessage = QStringLiteral("行情引擎未连接（KseServiceHost 服务未运行）").repeated(4);
    const QColor background = KsTheme::Palette().StatusBackground;

    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    KsStatusBar::Paint(painter, QRect(QPoint(0, 0), size), longMessage, QString(), messageFont, rightFont);
    // Ends painting before the pixels are read, and frees the image for the second round.
    painter.end();
    EXPECT_EQ(image.pixelColor(200, 0), KsTheme::Palette().Border);
    EXPECT_EQ(image.pixelColor(5, 13), background);
    EXPECT_TRUE(HasInk(image, 12, 40, background));
    EXPECT_FALSE(HasInk(image, size.width() - 150, size.width(), background));

    const QFontMetrics metrics(messageFont);
    // The message may use 400 - 162 = 238 pixels: 12 of margin on the left and 150 kept for the
    // right text. It therefore runs from x 12 to at most 250, even though the right text is empty
    // here.
    const QString shown = metrics.elidedText(longMessage, Qt::ElideRight, size.width() - 162);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // Looks only at the stretch where the ellipsis must stand. The elided text ends at 12 plus its
    // own width, and stepping back by the width of the ellipsis gives the point where it begins.
    EXPECT_TRUE(HasInk(image, 12 + metrics.horizontalAdvance(shown) - metrics.horizontalAdvance(QChar(0x2026)),
                       size.width() - 150, background));

    // Black differs from the status background, so a part that the second Paint left untouched
    // would count as ink, and nothing of the first message can pass unnoticed.
    image.fill(Qt::black);
    painter.begin(&image);
    KsStatusBar::Paint(painter, QRect(QPoint(0, 0), size), QString(), QStringLiteral("2026-01-05 09:30:00"),
                       messageFont, rightFont);
    painter.end();
    EXPECT_FALSE(HasInk(image, 0, size.width() - 150, background));
    // The right text ends 12 pixels before the edge: ink is expected in 360 to 387 and none from
    // 388 on.
    EXPECT_TRUE(HasInk(image, size.width() - 40, size.width() - 12, background));
    EXPECT_FALSE(HasInk(image, size.width() - 12, size.width(), background));
}

// A widget of a fixed width, as the status bar's middle child.
class FixedWidth : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {300, 20}; }
};

// The middle child sits just left of the clock, as wide as it asks, while
// the message keeps 480 pixels; on a narrower bar it hides and the message
// has the room back. The message is cut short of the child.
TEST(KsStatusBarTest, MiddleChildSitsBeforeTheClockWhileTheMessageKeepsItsRoom)
{
    QWidget window;
    KsStatusBar bar;
    ASSERT_TRUE(bar.Create(&window, QRect(0, 0, 1240, 26), 1003));
    auto* child = new FixedWidth(&bar);
    bar.SetMiddle(child);
    // A hidden widget has its resize events only once it shows.
    window.show();
    const struct {
        int width;
        // The child's left edge is width - 150 - 300, and the message starts at 12. At 942 that is
        // 492, leaving exactly 480 for the message; at 941 only 479 remain, so the child hides.
        // The final 1024 comes after two hidden cases to show that the child returns, at 574.
        // Height 25 is the bar without its top row.
        QRect placed; // empty: hidden
    } cases[] = {{1240, QRect(790, 1, 300, 25)}, {942, QRect(492, 1, 300, 25)}, {941, QRect()},
                 {400, QRect()},                 {1024, QRect(574, 1, 300, 25)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        bar.resize(c.width, 26);
        EXPECT_EQ(bar.MiddleRect(), c.placed);
        EXPECT_EQ(child->isHidden(), c.placed.isEmpty());
        if (!c.placed.isEmpty()) {
            EXPECT_EQ(child->geometry(), c.placed);
        }
    }

    const QSize size(800, 26);
    const QColor background = KsTheme::Palette().StatusBackground;
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The last argument is the width reserved for a middle child. With 800 pixels the message must
    // stop at 800 - 150 - 300 = 350, although no child is drawn here.
    KsStatusBar::Paint(painter, QRect(QPoint(0, 0), size), QStringLiteral("已加入自选：").repeated(20), QString(),
                       KsTheme::MakeFont(12, false), KsTheme::MakeFont(12, true), 300);
    painter.end();
    EXPECT_TRUE(HasInk(image, 12, 100, background));
    EXPECT_FALSE(HasInk(image, size.width() - 150 - 300, size.width(), background));
}

}  // namespace
