// The main window as a user sees it under openbox on a screen of its own
// (the size, the window manager and the scale factor come from ctest, see
// windows.cmake): at start the whole window, frame included, is on the
// screen; maximised by its strip's button it fills the screen, on every page
// and with the side cards shown or folded; the index strip of its status bar
// gives way when the window is narrow.
#include "VelWindowsTestEnv.h"
#include "WindowFit.h"

#include "support/x11/XScreenProbe.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTheme.h"
#include "ui/windows/VelIndexStrip.h"
#include "ui/windows/VelMainLayout.h"
#include "ui/windows/VelTitleStrip.h"
#include "ui/windows/VelWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWaitMs = 10000;

class WorkspaceScreenTest : public VelWindowsTest {
protected:
    std::unique_ptr<CVelDlg> Open()
    {
        auto dlg = std::make_unique<CVelDlg>();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get(), kWaitMs));
        return dlg;
    }

    static std::uint32_t Window(const QWidget& widget) { return static_cast<std::uint32_t>(widget.winId()); }

    // The screen in device pixels, as the X server has it.
    static QRect ScreenPixels()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return QRect(QPoint(0, 0), screen->size() * screen->devicePixelRatio());
    }

    QRect Outer(const QWidget& widget)
    {
        SyncWithQt();
        const XScreenProbe::Rect r = m_screen.OuterRect(Window(widget));
        return QRect(r.x, r.y, r.width, r.height);
    }

    QRect Client(const QWidget& widget)
    {
        SyncWithQt();
        const XScreenProbe::Rect r = m_screen.ScreenRect(Window(widget));
        return QRect(r.x, r.y, r.width, r.height);
    }

    XScreenProbe m_screen;
};

TEST_F(WorkspaceScreenTest, WholeWindowWithItsFrameIsOnTheScreenAtStart)
{
    ASSERT_TRUE(m_screen.HasWindowManager());
    auto dlg = Open();
    // The window manager frames the window; the frame then has to lie on
    // the screen.
    const bool onScreen = QTest::qWaitFor(
        [&] {
            const QRect outer = Outer(*dlg);
            return outer != Client(*dlg) && ScreenPixels().contains(outer);
        },
        kWaitMs);
    EXPECT_TRUE(onScreen) << "frame " << Outer(*dlg).x() << "," << Outer(*dlg).y() << " " << Outer(*dlg).width()
                          << "x" << Outer(*dlg).height();
    EXPECT_GE(dlg->width(), VelWindowPlacement::kMinimumClient.width());
    EXPECT_GE(dlg->height(), VelWindowPlacement::kMinimumClient.height());
    // The start size's aspect, within a pixel of rounding.
    EXPECT_NEAR(dlg->width() * 760.0 / dlg->height(), 1240.0, 2.0);
    for (const std::string& problem : FitProblems(*dlg))
        ADD_FAILURE() << problem;
}

TEST_F(WorkspaceScreenTest, MaximisedByTheStripButtonItFillsTheScreenOnEveryPage)
{
    ASSERT_TRUE(m_screen.HasWindowManager());
    auto dlg = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Outer(*dlg) != Client(*dlg); }, kWaitMs));
    const QRect client = Client(*dlg);
    const QPoint button = VelTitleStrip::MaximiseButton(dlg->width()).center() * dlg->devicePixelRatio();
    m_screen.Click({client.x() + button.x(), client.y() + button.y()}, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isMaximized() && Outer(*dlg) == ScreenPixels(); }, kWaitMs))
        << Outer(*dlg).width() << "x" << Outer(*dlg).height();
    // The client reaches the screen's right and bottom edges.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Client(*dlg).bottomRight() == ScreenPixels().bottomRight(); }, kWaitMs));

    for (bool cards : {true, false}) {
        dlg->SetSideCardsShown(cards);
        const VelMainLayout layout = VelMainLayout::For(dlg->size(), cards);
        for (int i = 0; i < dlg->PageCount(); ++i) {
            dlg->SelectSection(i);
            EXPECT_EQ(dlg->Page(i)->geometry(), layout.page) << i;
        }
        for (const std::string& problem : FitProblems(*dlg))
            ADD_FAILURE() << (cards ? "cards: " : "folded: ") << problem;
        // The screen's bottom-right corner shows the window's own drawing.
        const QImage drawn = dlg->grab().toImage();
        const QPoint corner(drawn.width() - 1, drawn.height() - 1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                SyncWithQt();
                const QRect screen = ScreenPixels();
                const auto seen = m_screen.Pixels(Window(*dlg), screen.width() - 1 - Client(*dlg).x(),
                                                  screen.height() - 1 - Client(*dlg).y(), 1, 1);
                return !seen.empty() && QColor::fromRgb(seen[0]) == drawn.pixelColor(corner);
            },
            kWaitMs));
    }
}

// The index strip lies between the message and the clock at the start
// size; made as narrow as it goes, the window leaves the message its room
// and the strip hides, and widened again it shows the strip once more, as
// the screen shows.
TEST_F(WorkspaceScreenTest, TheIndexStripHidesWhenTheWindowIsNarrowAndComesBack)
{
    ASSERT_TRUE(m_screen.HasWindowManager());
    auto dlg = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Outer(*dlg) != Client(*dlg); }, kWaitMs));
    const CVelIndexStrip* strip = dlg->IndexStrip();
    const KsStatusBar* bar = dlg->StatusBar();
    // The pixels of the screen, in the band where the strip lies at the
    // width the window has now, that are not the bar's background.
    const auto inkWhereTheStripGoes = [&] {
        SyncWithQt();
        const qreal ratio = dlg->devicePixelRatioF();
        const int width = strip->sizeHint().width();
        const QPoint at = bar->mapTo(dlg.get(), QPoint(bar->width() - 150 - width, 4));
        const auto seen = m_screen.Pixels(Window(*dlg), qRound(at.x() * ratio), qRound(at.y() * ratio),
                                          qRound(width * ratio), qRound((bar->height() - 8) * ratio));
        return std::count_if(seen.begin(), seen.end(), [](std::uint32_t pixel) {
            return QColor::fromRgb(pixel) != KsTheme::Palette().StatusBackground;
        });
    };
    const int start = dlg->width();
    EXPECT_TRUE(strip->isVisible()) << "at " << start << " wide";
    EXPECT_TRUE(QTest::qWaitFor([&] { return inkWhereTheStripGoes() > 0; }, kWaitMs));

    dlg->resize(VelWindowPlacement::kMinimumClient);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->size() == VelWindowPlacement::kMinimumClient; }, kWaitMs));
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(bar->MiddleRect().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return inkWhereTheStripGoes() == 0; }, kWaitMs));

    dlg->resize(start, VelWindowPlacement::kMinimumClient.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->width() == start; }, kWaitMs));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(bar->MiddleRect().right(), bar->width() - 151);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inkWhereTheStripGoes() > 0; }, kWaitMs));
}

} // namespace
