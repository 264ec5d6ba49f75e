// Every page at window sizes from the minimum to 2560 x 1440, with the side
// cards shown and folded away: each control inside its page, no two
// overlapping, and the window's own children likewise.
#include "VelWindowsTestEnv.h"
#include "WindowFit.h"

#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsChart.h"
#include "ui/platform/WindowStyles.h"
#include "ui/res/ResourceIds.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTopNav.h"

#include <QTest>

#include <memory>

namespace {

class LayoutFitTest : public VelWindowsTest {};

TEST_F(LayoutFitTest, EveryPageFitsAtEverySize)
{
    auto dlg = std::make_unique<CVelDlg>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const QSize sizes[] = {{1024, 680}, {1100, 700}, {1240, 760}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    for (bool cards : {true, false}) {
        dlg->SetSideCardsShown(cards);
        for (const QSize size : sizes) {
            dlg->resize(size);
            ASSERT_EQ(dlg->size(), size);
            for (const std::string& problem : FitProblems(*dlg))
                ADD_FAILURE() << size.width() << "x" << size.height() << (cards ? " cards " : " folded ") << problem;
        }
    }
}

// What grows: the page area takes all extra room, the grids, charts and
// reports fill it, the result lines and the order book widen, and every
// control that keeps its size keeps its place too.
TEST_F(LayoutFitTest, TheRoomGoesToThePageAreaAndWhatFillsIt)
{
    auto dlg = std::make_unique<CVelDlg>();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    std::vector<std::vector<QRect>> start;
    for (int i = 0; i < dlg->PageCount(); ++i) {
        dlg->SelectSection(i);
        start.emplace_back();
        for (QWidget* child : DialogItem::Children(dlg->Page(i)))
            start.back().push_back(child->geometry());
    }
    dlg->resize(1920, 1080);
    ASSERT_EQ(dlg->size(), QSize(1920, 1080));
    const int dx = 1920 - 1240;
    const int dy = 1080 - 760;
    EXPECT_EQ(dlg->LeftCard()->geometry(), QRect(0, 96, 280, 958));
    EXPECT_EQ(dlg->RightCard()->geometry(), QRect(1620, 96, 300, 958));
    EXPECT_EQ(dlg->Page(0)->geometry(), QRect(280, 96, 1340, 958));
    int grown = 0;
    for (int i = 0; i < dlg->PageCount(); ++i) {
        dlg->SelectSection(i);
        const QList<QWidget*> children = DialogItem::Children(dlg->Page(i));
        for (qsizetype c = 0; c < children.size(); ++c) {
            const QRect before = start[i][c];
            const QRect now = children[c]->geometry();
            const QString cls = DialogItem::ClassName(children[c]);
            // The security panel on 合约 and its fold button keep to the
            // right edge; the panel takes the extra height.
            const int id = DialogItem::Id(children[c]);
            if (id == IDC_CONTRACT_PANEL || id == IDC_CONTRACT_FOLD) {
                EXPECT_EQ(now.topLeft(), before.topLeft() + QPoint(dx, 0)) << Describe(children[c]);
                EXPECT_EQ(now.size(), before.size() + QSize(0, id == IDC_CONTRACT_PANEL ? dy : 0))
                    << Describe(children[c]);
                continue;
            }
            EXPECT_EQ(now.topLeft(), before.topLeft()) << Describe(children[c]);
            const bool fills = cls == "SysListView32" || qobject_cast<KsChart*>(children[c])
                || (cls == "Edit" && (DialogItem::Style(children[c]) & Es::MultiLine));
            if (fills) {
                EXPECT_EQ(now.size(), before.size() + QSize(dx, dy)) << Describe(children[c]);
                ++grown;
            } else {
                EXPECT_EQ(now.height(), before.height()) << Describe(children[c]);
                EXPECT_TRUE(now.width() == before.width() || now.width() == before.width() + dx) << Describe(children[c]);
            }
        }
    }
    // Three grids, the chart and the text report.
    EXPECT_EQ(grown, 5);
    const QRect depth = dlg->Page(1)->Item(IDC_TRADE_DEPTH)->geometry();
    EXPECT_EQ(depth.width(), 220 + dx);
    EXPECT_EQ(dlg->Page(1)->Item(IDC_TRADE_RESULT)->width(), 404 + dx);
}

} // namespace
