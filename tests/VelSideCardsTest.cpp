// The side cards fold away and come back by the edge button, F9 and the
// settings page; the page area takes their room at once and the choice is
// kept for the next start.
#include "VelMainWindowTest.h"

#include "session/IniKeys.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsPageBase.h"
#include "ui/pages/VelSettingsPage.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class SideCardsTest : public VelMainWindowTest {
protected:
    static std::string Stored() { return Ini(IniKeys::kAppSection, IniKeys::kSideCards.name); }

    static void ExpectShown(CVelDlg& dlg, bool shown)
    {
        const int w = dlg.width();
        const int h = dlg.height();
        EXPECT_EQ(dlg.SideCardsShown(), shown);
        EXPECT_EQ(dlg.LeftCard()->isVisible(), shown);
        EXPECT_EQ(dlg.RightCard()->isVisible(), shown);
        EXPECT_EQ(dlg.Page(dlg.CurrentSection())->geometry(),
                  shown ? QRect(280, 96, w - 580, h - 122) : QRect(10, 96, w - 10, h - 122));
        EXPECT_TRUE(dlg.FoldButton()->isVisible());
        EXPECT_EQ(dlg.FoldButton()->text(), QString::fromUtf8(shown ? "‹" : "›"));
        EXPECT_EQ(Stored(), shown ? "1" : "0");
    }
};

TEST_F(SideCardsTest, EdgeButtonAndF9FoldAndShowThemAndTheChoiceIsKept)
{
    const std::function<void(CVelDlg&)> ways[] = {
        [](CVelDlg& dlg) { QTest::mouseClick(dlg.FoldButton(), Qt::LeftButton); },
        [](CVelDlg& dlg) { QTest::keyClick(dlg.Page(dlg.CurrentSection()), Qt::Key_F9); },
    };
    for (const auto& toggle : ways) {
        {
            auto dlg = Open();
            ASSERT_TRUE(dlg->SideCardsShown());
            EXPECT_NE(KsButton::FromWidget(dlg->FoldButton()), nullptr);
            // Over the left card's bare right margin, in the middle of the page area's height.
            EXPECT_EQ(dlg->FoldButton()->geometry(), QRect(270, 392, 10, 44));
            toggle(*dlg);
            ExpectShown(*dlg, false);
            dlg->resize(1600, 900);
            ExpectShown(*dlg, false);
        }
        auto dlg = Open();
        ExpectShown(*dlg, false);
        toggle(*dlg);
        ExpectShown(*dlg, true);
    }
}

TEST_F(SideCardsTest, SettingsPageShowsAndSavesTheChoice)
{
    auto dlg = Open();
    dlg->SelectSection(5);
    auto* settings = static_cast<CVelSettingsPage*>(dlg->Page(5));
    auto* box = settings->Item<QAbstractButton>(IDC_SETTINGS_SIDE_CARDS);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8("显示侧边信息卡片"));
    EXPECT_TRUE(box->isChecked());

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(dlg->SideCardsShown()) << "only 保存设置 applies it";
    QTest::mouseClick(settings->Item<QPushButton>(IDC_SETTINGS_SAVE), Qt::LeftButton);
    ExpectShown(*dlg, false);

    // Folded back by F9 while the page is up, the box follows, so the next
    // save keeps what the window shows.
    QTest::keyClick(settings, Qt::Key_F9);
    ExpectShown(*dlg, true);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(settings->Item<QPushButton>(IDC_SETTINGS_SAVE), Qt::LeftButton);
    ExpectShown(*dlg, true);
}

} // namespace
