// The main window's size and state: the strip's maximise button and double
// click, the start and minimum sizes, and WindowGeometry kept between starts.
#include "VelMainWindowTest.h"

#include "session/IniKeys.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/platform/VelEvents.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelTitleStrip.h"
#include "ui/windows/VelTrayIcon.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// Drives a real main window with synthetic mouse events and direct geometry calls, then compares
// its size, state and stored placement with fixed numbers. The stored value is a comma-separated
// x, y, width, height and maximised flag, read back from the INI file. Because the window's state
// and the file may change only after the event loop has run, the tests wait for a condition before
// checking what depends on it. The expected numbers need a primary screen that holds a 1500x900
// window at 120,90.
class DlgPlacementTest : public VelMainWindowTest {
protected:
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static std::string Stored() { return Ini(IniKeys::kAppSection, IniKeys::kWindowGeometry.name); }

    // The window at that client size, every child at its place for it, the
    // page filling the room between the side cards.
    static void ExpectLaidOutFor(CVelDlg& dlg, QSize size)
    {
        // The fixed parts are taken off the client size: 122 is the 96 above the cards plus the 26
        // of the status bar, and 580 is the two side cards, 280 and 300. At 1240x760 the page is
        // therefore 660x638.
        const int w = size.width();
        const int h = size.height();
        EXPECT_EQ(dlg.size(), size);
        EXPECT_EQ(dlg.StatusBar()->geometry(), QRect(0, h - 26, w, 26));
        EXPECT_EQ(dlg.RightCard()->geometry(), QRect(w - 300, 96, 300, h - 122));
        EXPECT_EQ(dlg.Page(dlg.CurrentSection())->geometry(), QRect(280, 96, w - 580, h - 122));
    }
};

TEST_F(DlgPlacementTest, OpensCentredAtTheStartSizeAndShrinksNoFurtherThanTheMinimum)
{
    auto dlg = Open();
    // QRect::center() rounds down, so a 1240x760 rectangle has its centre 619,379 from its corner
    // (1239/2 and 759/2).
    EXPECT_EQ(dlg->geometry(), QRect(Available().center() - QPoint(619, 379), QSize(1240, 760)));
    EXPECT_EQ(dlg->minimumSize(), QSize(1024, 680));
    EXPECT_EQ(dlg->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    dlg->resize(800, 500);
    EXPECT_EQ(dlg->size(), QSize(1024, 680));
}

TEST_F(DlgPlacementTest, MaximiseButtonActsWhenLetGoOverItAndDoubleClickOnTheStripToo)
{
    auto dlg = Open();
    // The button's place depends on the window's width, so it is worked out again once the window
    // is maximised.
    const QPoint button = VelTitleStrip::MaximiseButton(dlg->width()).center();

    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, button);
    EXPECT_EQ(dlg->CaptionPressed(), VelTitleStrip::HoverMaximise);
    // The press only marks the button; the window changes on release.
    EXPECT_FALSE(dlg->isMaximized());
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, button);
    EXPECT_EQ(dlg->CaptionPressed(), VelTitleStrip::HoverNone);
    // Both conditions are needed, since the layout check below uses whatever size the window has
    // by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isMaximized() && dlg->frameGeometry() == Available(); }));
    ExpectLaidOutFor(*dlg, dlg->size());

    // Let go elsewhere: nothing happens.
    const QPoint restore = VelTitleStrip::MaximiseButton(dlg->width()).center();
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, restore);
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, QPoint(400, 16));
    // Lets a state change that was wrongly queued take effect, so that the check after it can
    // catch it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isMaximized());

    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, restore);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isMaximized() && dlg->size() == QSize(1240, 760); }));
    ExpectLaidOutFor(*dlg, QSize(1240, 760));

    QTest::mouseDClick(dlg.get(), Qt::LeftButton, {}, QPoint(400, 16));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isMaximized(); }));
    // A double click below the strip or on a caption button does not.
    QTest::mouseDClick(dlg.get(), Qt::LeftButton, {}, QPoint(400, 40));
    QTest::mouseDClick(dlg.get(), Qt::LeftButton, {}, VelTitleStrip::CloseButton(dlg->width()).center() + QPoint(0, 40));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isMaximized());
    QTest::mouseDClick(dlg.get(), Qt::LeftButton, {}, QPoint(400, 16));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isMaximized() && dlg->size() == QSize(1240, 760); }));
}

TEST_F(DlgPlacementTest, PlacementIsWrittenOnceMovingStopsAndRestoredAtTheNextStart)
{
    {
        auto dlg = Open();
        dlg->setGeometry(120, 90, 1500, 900);
        // The last field is 0 while the window is not maximised.
        ASSERT_TRUE(QTest::qWaitFor([] { return Stored() == "120,90,1500,900,0"; })) << Stored();
    }
    {
        auto dlg = Open();
        EXPECT_EQ(dlg->geometry(), QRect(120, 90, 1500, 900));
        ExpectLaidOutFor(*dlg, QSize(1500, 900));
        dlg->showMaximized();
        // Maximising changes only the flag; the four numbers stay those of the normal window, so
        // it can later return to them.
        ASSERT_TRUE(QTest::qWaitFor([] { return Stored() == "120,90,1500,900,1"; })) << Stored();
    }
    auto dlg = Open();
    EXPECT_TRUE(dlg->isMaximized());
    EXPECT_EQ(dlg->normalGeometry(), QRect(120, 90, 1500, 900));
    // Minimised to the tray and brought back, it is maximised again.
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, VelTitleStrip::MinimiseButton(dlg->width()).center());
    // Either outcome counts, minimised or hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isMinimized() || !dlg->isVisible(); }));
    VelEvent::Send(dlg.get(), WM_TRAY_NOTIFY, 0, CVelTrayIcon::kLeftButtonUp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isVisible() && dlg->isMaximized(); }));
    EXPECT_EQ(dlg->frameGeometry(), Available());
    ExpectLaidOutFor(*dlg, dlg->size());
}

TEST_F(DlgPlacementTest, PlacementThatFitsNoScreenOpensAtTheStartSize)
{
    const QRect start(Available().center() - QPoint(619, 379), QSize(1240, 760));
    // In order: off the screen; reaching past its right and bottom edges (2240,1360), with the
    // maximised flag dropped too; smaller than the 1024x680 minimum; not numbers; a flag other
    // than 0 or 1.
    for (const char* stored : {"5000,100,1240,760,0", "1000,600,1240,760,1", "100,100,900,600,0", "garbage",
                               "100,100,1240,760,3"}) {
        WriteIni(std::string("[VelmoraStockAgentApp]\nWindowGeometry=") + stored + "\n");
        auto dlg = Open();
        EXPECT_EQ(dlg->geometry(), start) << stored;
        EXPECT_FALSE(dlg->isMaximized()) << stored;
    }
}

} // namespace
