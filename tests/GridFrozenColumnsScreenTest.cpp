// The grids' first columns on a real X display under openbox, in a page
// narrower than its columns: scrolled sideways, 行情's 代码 and 名称 and
// 复盘's 委托时间 and 代码 stay on the screen where they were, while the
// columns beside them move; sorting, selecting, hiding and the row menu
// work on them as on the others, and the export is the same.
#include "EndToEndWait.h"
#include "PageTestService.h"
#include "PopupMenuChoice.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/TempDir.h"
#include "support/x11/XScreenProbe.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelReviewPage.h"
#include "ui/res/ResourceIds.h"

#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWaitMs = 10000;
// Narrower than either grid's columns.
constexpr QSize kPage(460, 360);

class FrozenColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_screen.HasWindowManager());
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord& session = SessionRecord::Instance();
        session.SetEngineAddress("127.0.0.1", m_engine.Port());
        session.SetApiBase(m_counter.Url());
        session.SetLogin("alice", "tok");
    }

    void TearDown() override
    {
        SessionRecord::Instance().Token.clear();
        ConfigStore::Instance().SetPath("");
    }

    // Shows page alone in a top-level window of kPage.
    void Show(QWidget* page)
    {
        m_host.resize(kPage);
        page->setGeometry(QRect(QPoint(0, 0), kPage));
        page->show();
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host, kWaitMs));
    }

    // What the screen shows of rect (in the grid's view) now.
    std::vector<std::uint32_t> OnScreen(const KsGridCtrl& grid, const QRect& rect)
    {
        QCoreApplication::processEvents();
        QTest::qWait(0);
        const qreal ratio = m_host.devicePixelRatio();
        const QPoint at = grid.View()->mapTo(&m_host, rect.topLeft()) * ratio;
        const QSize size = rect.size() * ratio;
        return m_screen.Pixels(static_cast<std::uint32_t>(m_host.winId()), at.x(), at.y(), size.width(),
                               size.height());
    }

    // The frozen columns' part of the view, header included, and the part
    // right of them.
    static QRect FrozenArea(const KsGridCtrl& grid)
    {
        const QRect contents = grid.View()->contentsRect();
        return {contents.left(), contents.top(), grid.ColumnWidth(0) + grid.ColumnWidth(1) - 2, 120};
    }
    static QRect ScrolledArea(const KsGridCtrl& grid)
    {
        const QRect frozen = FrozenArea(grid);
        return {frozen.right() + 4, frozen.top(), grid.View()->contentsRect().right() - frozen.right() - 8, 120};
    }

    // Scrolls the view sideways to offset and waits for the screen to show it.
    void ScrollTo(KsGridCtrl& grid, int offset)
    {
        grid.View()->horizontalScrollBar()->setValue(offset);
        ASSERT_EQ(grid.View()->horizontalScrollBar()->value(), offset);
        QCoreApplication::processEvents();
    }

    // Waits until the screen shows in area what want holds.
    bool ScreenShows(const KsGridCtrl& grid, const QRect& area, const std::vector<std::uint32_t>& want)
    {
        return QTest::qWaitFor([&] { return OnScreen(grid, area) == want; }, kWaitMs);
    }

    TempDir m_dir;
    PageTestService m_engine{false, "/api/quote"};
    PageTestService m_counter{false, "/api/orders.php"};
    XScreenProbe m_screen;
    QWidget m_host;
};

TEST_F(FrozenColumnsTest, WatchlistKeepsCodeAndNameInSight)
{
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, "sh600000,sz300905,sh688981");
    m_engine.Reply(R"({"items":[{"code":"sh600000","name":"浦发银行","last":7.5,"pre_close":7.4,"change":0.1},)"
                   R"({"code":"sz300905","name":"宝丽迪","last":30.25,"pre_close":30.5,"change":-0.25},)"
                   R"({"code":"sh688981","name":"中芯国际","last":52.1,"pre_close":52.1}]})");
    auto* page = new CVelQuotePage(&m_host);
    Show(page);
    page->OnPageActivated();
    KsGridCtrl* grid = KsGridCtrl::FromWindow(page->Item(IDC_QUOTE_GRID));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return grid->CellText(2, 1) == QStringLiteral("中芯国际"); }));
    QScrollBar* sideways = grid->View()->horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sideways->maximum() > 300; }, kWaitMs));

    const std::vector<std::uint32_t> frozen = OnScreen(*grid, FrozenArea(*grid));
    const std::vector<std::uint32_t> beside = OnScreen(*grid, ScrolledArea(*grid));
    ASSERT_FALSE(frozen.empty());
    const QList<QStringList> exported = grid->ShownRows();
    for (const int offset : {40, sideways->maximum()}) {
        SCOPED_TRACE(offset);
        ScrollTo(*grid, offset);
        EXPECT_TRUE(ScreenShows(*grid, FrozenArea(*grid), frozen)) << "the code and name columns moved";
        EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreen(*grid, ScrolledArea(*grid)) != beside; }, kWaitMs))
            << "the columns beside them did not scroll";
        EXPECT_EQ(grid->ShownRows(), exported);
    }

    // A click on a frozen cell selects its row where it is shown.
    const int offset = sideways->value();
    QTreeView* overlay = grid->View()->findChild<QTreeView*>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible());
    const QRect second = overlay->visualRect(overlay->model()->index(1, 1));
    QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(grid->SelectedRow(), 1);
    EXPECT_EQ(sideways->value(), offset);
    EXPECT_TRUE(grid->View()->hasFocus());

    // Its row menu is the row's; its heading sorts.
    QStringList entries;
    OnNextPopupMenu(grid->View(), [&](QMenu& menu) {
        for (const QAction* action : menu.actions())
            entries << action->text();
        menu.close();
    });
    const QRect first = overlay->visualRect(overlay->model()->index(0, 0));
    QTest::mouseClick(m_host.windowHandle(), Qt::RightButton, {},
                      overlay->viewport()->mapTo(&m_host, first.center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entries.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(entries.contains(QStringLiteral("删除自选")));
    EXPECT_EQ(grid->SelectedRow(), 0);
    QHeaderView* header = overlay->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    EXPECT_EQ(grid->SortColumn(), 0);
    EXPECT_EQ(grid->ShownRows().at(1).at(0), QStringLiteral("sz300905"));

    // Hidden, the name leaves the frozen part; shown again it comes back.
    grid->SetColumnHidden(1, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->width() == grid->ColumnWidth(0); }, kWaitMs));
    grid->SetColumnHidden(1, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->width() == grid->ColumnWidth(0) + grid->ColumnWidth(1); },
                                kWaitMs));

    // Back at the left edge the view shows its columns as they lie.
    ScrollTo(*grid, 0);
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(FrozenColumnsTest, OrderListKeepsTimeAndCodeInSight)
{
    m_counter.Reply(R"({"ok":true,"orders":[)"
                    R"({"order_id":"1","time":"2026-12-20 09:31:02","code":"sh600000","side":"buy","qty":300,"status":"已报"},)"
                    R"({"order_id":"2","time":"2026-12-20 10:02:40","code":"sz000001","side":"sell","qty":100,"status":"已成"})"
                    R"(]})");
    auto* page = new CVelReviewPage(&m_host);
    Show(page);
    page->Refresh();
    KsGridCtrl* grid = KsGridCtrl::FromWindow(page->Item(IDC_REVIEW_GRID));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return grid->RowCount() == 2; }));
    QScrollBar* sideways = grid->View()->horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sideways->maximum() > 100; }, kWaitMs));

    const std::vector<std::uint32_t> frozen = OnScreen(*grid, FrozenArea(*grid));
    const std::vector<std::uint32_t> beside = OnScreen(*grid, ScrolledArea(*grid));
    ScrollTo(*grid, sideways->maximum());
    EXPECT_TRUE(ScreenShows(*grid, FrozenArea(*grid), frozen)) << "委托时间 and 代码 moved";
    EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreen(*grid, ScrolledArea(*grid)) != beside; }, kWaitMs));

    // A double click on a frozen cell asks about that row's order.
    QTreeView* overlay = grid->View()->findChild<QTreeView*>();
    ASSERT_NE(overlay, nullptr);
    const QPoint code = overlay->visualRect(overlay->model()->index(0, 1)).center();
    QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, code);
    QTest::mouseDClick(overlay->viewport(), Qt::LeftButton, {}, code);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->findChild<QDialog*>() != nullptr; }, kWaitMs));
    if (QDialog* confirm = page->findChild<QDialog*>())
        confirm->reject();

    // An empty list shows its hint across the view, frozen columns or not.
    m_counter.Reply(R"({"ok":true,"orders":[]})");
    ASSERT_TRUE(WaitUntil([&] { return !page->Busy(); }));
    page->Refresh();
    ASSERT_TRUE(WaitUntil([&] { return grid->RowCount() == 0; }));
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
