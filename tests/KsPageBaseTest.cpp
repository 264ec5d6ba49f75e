/*
 * Exercises the page styling pass on real Qt widgets built from dialog templates, with no main
 * window around them. A test gets its page as a KsPageBase made from a stored template, as a
 * concrete page class, or as a bare QWidget, and then looks controls up by dialog id and asks the
 * kit classes for the wrapper attached to each. Wrapped buttons also come back through the list
 * the caller passes in, and the tests rely on its order. The theme is process-wide state, so a
 * test that switches to light has to leave it dark again.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>

#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsCheckBox.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelPositionPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelReviewPage.h"
#include "ui/pages/VelSettingsPage.h"
#include "ui/pages/VelTradePage.h"
#include "ui/platform/DialogBuilder.h"
#include "ui/platform/DialogItem.h"
#include "ui/platform/DialogTemplate.h"
#include "ui/platform/WindowStyles.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

constexpr std::uint32_t kChild = Ws::Child | Ws::Visible;

// Controls the page styling must leave alone, beside one it must wrap.
constexpr std::array kLeftAloneControls{
    DialogControl{501, "Button", "分组", kChild | Bs::GroupBox, 4, 4, 100, 60},
    DialogControl{502, "Button", "自绘", kChild | Bs::OwnerDraw, 8, 70, 40, 14},
    DialogControl{503, "Button", "普通", kChild | Bs::PushButton, 60, 70, 40, 14},
};
constexpr DialogTemplate kLeftAloneTemplate{900, Ws::Child, 200, 100, "", "Microsoft YaHei UI", 9,
                                            kLeftAloneControls};

// A label and an edit but no button, so the styling pass finds nothing to wrap. The label's id is
// -1, which is why its test reaches it by position with DialogItem::Label instead of by id.
constexpr std::array kLabelsOnly{
    DialogControl{-1, "Static", "说明", kChild, 4, 4, 60, 10},
    DialogControl{601, "Edit", "", kChild | Ws::Border, 4, 20, 60, 14},
};
constexpr DialogTemplate kLabelsOnlyTemplate{901, Ws::Child, 100, 40, "", "Microsoft YaHei UI", 9, kLabelsOnly};

// Counts the wrappers of type T that are direct children of the control. The tests use it after a
// second styling pass: a count of 2 would mean the control had been wrapped again instead of being
// recognised.
template <class T>
int WrappersOf(const QWidget* control)
{
    return control->findChildren<T*>(Qt::FindDirectChildrenOnly).size();
}

TEST(KsPageBaseTest, SettingsPageControlsBecomeKitControlsOnce)
{
    KsPageBase page(nullptr, FindDialogTemplate(IDD_SETTINGS_PAGE));
    QList<KsButton*> buttons;
    page.OnInitDialog();
    KsApplyPageStyle(&page, buttons, IDC_SETTINGS_SAVE);

    auto* save = page.Item<QPushButton>(IDC_SETTINGS_SAVE);
    auto* about = page.Item<QPushButton>(IDC_SETTINGS_ABOUT);
    // Has to be an ASSERT, because the lines below index the list up to 4 and a shorter list would
    // be read out of range.
    ASSERT_EQ(buttons.size(), 5);
    // FromWidget leads from the plain Qt button back to its wrapper, so comparing it with the list
    // entry proves both the order of the list and that the list holds the attached wrapper itself.
    EXPECT_EQ(buttons[0], KsButton::FromWidget(save));
    EXPECT_EQ(buttons[1], KsButton::FromWidget(about));
    EXPECT_EQ(buttons[2], KsButton::FromWidget(page.Item<QPushButton>(IDC_SETTINGS_SWITCH_ACCOUNT)));
    EXPECT_EQ(buttons[3], KsButton::FromWidget(page.Item<QPushButton>(IDC_SETTINGS_LOG_OUT)));
    EXPECT_EQ(buttons[4], KsButton::FromWidget(page.Item<QPushButton>(IDC_SETTINGS_ALERTS)));
    EXPECT_TRUE(buttons[0]->IsPrimary());
    for (int i = 1; i < buttons.size(); ++i)
        EXPECT_FALSE(buttons[i]->IsPrimary()) << i;
    // Wrapping leaves the push button's type bits at OwnerDraw, the same type for which control
    // 502 of kLeftAloneControls is passed over. Code that reads the style after styling can no
    // longer tell the button by Bs::PushButton.
    EXPECT_EQ(DialogItem::Style(save) & Bs::TypeMask, Bs::OwnerDraw);

    struct Case {
        int id;
        bool radio;
    };
    // One check box and two radio buttons go through the same wrapper class, and IsRadio is what
    // tells them apart afterwards.
    for (const Case c : {Case{IDC_SETTINGS_AUTO_REFRESH, false}, Case{IDC_SETTINGS_DARK, true},
                         Case{IDC_SETTINGS_LIGHT, true}}) {
        auto* control = page.Item<QAbstractButton>(c.id);
        KsCheckBox* wrapper = KsCheckBox::FromWidget(control);
        ASSERT_NE(wrapper, nullptr) << c.id;
        EXPECT_EQ(wrapper->IsRadio(), c.radio) << c.id;
        EXPECT_EQ(control->property("KsCheckBox").toInt(), 1);
        EXPECT_TRUE(DialogItem::Style(control) & Ws::TabStop);
        EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus);
    }

    // The second pass gets the list already filled. It must still hold five entries, not ten, so
    // callers may style a page again without clearing their list first.
    KsApplyPageStyle(&page, buttons, IDC_SETTINGS_SAVE);
    EXPECT_EQ(buttons.size(), 5);
    EXPECT_EQ(WrappersOf<KsButton>(save), 1);
    EXPECT_EQ(WrappersOf<KsCheckBox>(page.Item(IDC_SETTINGS_DARK)), 1);
}

TEST(KsPageBaseTest, ListViewsBecomeRegisteredGridsOnce)
{
    KsPageBase page(nullptr, FindDialogTemplate(IDD_QUOTE_PAGE));
    QList<KsButton*> buttons;
    KsApplyPageStyle(&page, buttons, IDC_QUOTE_QUERY);
    auto* view = page.Item<QTreeView>(IDC_QUOTE_GRID);
    KsGridCtrl* grid = KsGridCtrl::FromWindow(view);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->EmptyText(), QStringLiteral("无记录"));
    // Gives the grid a text of its own before styling again. If the second pass set up an existing
    // grid afresh, the default empty text would come back and the page's own text would be lost.
    grid->Setup(QStringLiteral("自己的提示"));

    KsApplyPageStyle(&page, buttons, IDC_QUOTE_QUERY);
    EXPECT_EQ(KsGridCtrl::FromWindow(view), grid);
    EXPECT_EQ(grid->EmptyText(), QStringLiteral("自己的提示"));
    EXPECT_EQ(WrappersOf<KsGridCtrl>(view), 1);
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(KsButton::FromWidget(page.Item<QPushButton>(IDC_QUOTE_QUERY))->IsPrimary());
}

TEST(KsPageBaseTest, GroupBoxesOwnerDrawnAndNestedButtonsStayUnwrapped)
{
    QWidget page;
    DialogBuilder::Build(&page, kLeftAloneTemplate);
    // Parented to the group box, so it sits one level below the page's direct children. Record
    // gives it an id, class and style like those of a template control, which leaves its depth as
    // the difference from button 503.
    auto* nested = new QPushButton(QStringLiteral("内层"), DialogItem::Find(&page, 501));
    DialogItem::Record(nested, 504, QStringLiteral("Button"), kChild | Bs::PushButton);
    QList<KsButton*> buttons;
    KsApplyPageStyle(&page, buttons, 503);

    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->Button(), DialogItem::Find(&page, 503));
    EXPECT_EQ(KsButton::FromWidget(qobject_cast<QPushButton*>(DialogItem::Find(&page, 502))), nullptr);
    EXPECT_EQ(KsButton::FromWidget(nested), nullptr);
    EXPECT_EQ(DialogItem::Style(DialogItem::Find(&page, 501)) & Bs::TypeMask, Bs::GroupBox);
    // The font still reaches the nested button although it gets no wrapper: fonts are applied
    // further down the tree than wrapping is.
    EXPECT_EQ(nested->font(), KsTheme::Font(13, false));
}

TEST(KsPageBaseTest, PageWithNothingToWrapIsStyledAndNullPageIgnored)
{
    QWidget page;
    DialogBuilder::Build(&page, kLabelsOnlyTemplate);
    QList<KsButton*> buttons;
    // No control in the template has id 1, so a primary id that matches nothing has to be harmless
    // as well.
    KsApplyPageStyle(&page, buttons, 1);
    EXPECT_TRUE(buttons.isEmpty());
    EXPECT_EQ(DialogItem::Label(&page, 0)->font(), KsTheme::Font(13, false));
    KsApplyPageStyle(nullptr, buttons, 1);
    EXPECT_TRUE(buttons.isEmpty());
}

TEST(KsPageBaseTest, FontWalkStopsBelowDepthSixteen)
{
    QWidget page;
    QWidget* chain[18];
    QWidget* parent = &page;
    // Each link is the parent of the next, so chain[i] lies at depth i + 1 below the page:
    // chain[15] is at depth 16 and chain[16] at 17. The page owns the whole chain through its
    // first link.
    for (QWidget*& link : chain) {
        link = new QWidget(parent);
        parent = link;
    }
    QList<KsButton*> buttons;
    KsApplyPageStyle(&page, buttons, 0);
    // Qt sets WA_SetFont when setFont is called on the widget itself, not when a font is
    // inherited. Comparing fonts would not show where the walk ends, since deeper widgets inherit
    // the same one.
    EXPECT_TRUE(chain[15]->testAttribute(Qt::WA_SetFont));  // depth 16
    EXPECT_FALSE(chain[16]->testAttribute(Qt::WA_SetFont)); // depth 17
}

TEST(KsPageBaseTest, ChildrenGetThePageColourAnswers)
{
    for (bool dark : {true, false}) {
        KsTheme::SetDark(dark);
        const KsPalette& palette = KsTheme::Palette();
        KsPageBase page(nullptr, FindDialogTemplate(IDD_CONTRACT_PAGE));
        page.OnInitDialog();
        // The page is never shown, and Qt normally polishes a widget just before it first appears.
        // Polishing page and children by hand brings them to that state before their palettes are
        // read.
        page.ensurePolished();
        for (QWidget* child : DialogItem::Children(&page))
            child->ensurePolished();

        const QPalette edit = page.Item(IDC_CONTRACT_CODE)->palette();
        EXPECT_EQ(edit.color(QPalette::Text), palette.EditText);
        EXPECT_EQ(edit.color(QPalette::Base), palette.EditBackground);
        const QPalette output = page.Item(IDC_CONTRACT_OUTPUT)->palette();
        EXPECT_EQ(output.color(QPalette::Text), palette.Text);
        EXPECT_EQ(output.color(QPalette::Base), palette.Background);
        EXPECT_EQ(page.Item(IDC_CONTRACT_NOTE)->palette().color(QPalette::WindowText), palette.Text);
        EXPECT_EQ(page.Item(IDC_CONTRACT_PERIOD)->palette().color(QPalette::Base), palette.EditBackground);
        const QPalette button = page.Item(IDC_CONTRACT_QUERY)->palette();
        EXPECT_EQ(button.color(QPalette::ButtonText), palette.Text);
        EXPECT_EQ(button.color(QPalette::Button), palette.Background);

        auto* code = page.Item<QLineEdit>(IDC_CONTRACT_CODE);
        // A widget's palette answers for its current state, so the same lookup gives the page
        // background while the edit is disabled and the edit background once it is enabled again.
        code->setEnabled(false);
        EXPECT_EQ(code->palette().color(QPalette::Base), palette.Background);
        code->setEnabled(true);
        EXPECT_EQ(code->palette().color(QPalette::Base), palette.EditBackground);

        EXPECT_EQ(page.font(), KsTheme::Font(13, false));
        QImage image(page.size(), QImage::Format_RGB32);
        // Magenta is neither theme's background, so a page that failed to paint itself would leave
        // it showing in the corner sampled below.
        image.fill(Qt::magenta);
        page.render(&image);
        EXPECT_EQ(image.pixelColor(page.width() - 2, page.height() - 2), palette.Background);
    }
    // The loop ends in light mode. Other tests in the program start from the dark theme, so it is
    // put back here.
    KsTheme::SetDark(true);
}

TEST(KsPageBaseTest, UnknownTemplateGivesAnEmptyHiddenPage)
{
    // No template is expected under 999. The constructor has to cope with a failed lookup, and
    // IsBuilt is how a caller finds out.
    KsPageBase page(nullptr, FindDialogTemplate(999));
    EXPECT_FALSE(page.IsBuilt());
    EXPECT_TRUE(DialogItem::Children(&page).isEmpty());
    EXPECT_TRUE(KsPageBase(nullptr, FindDialogTemplate(IDD_REVIEW_PAGE)).IsBuilt());
}

// A page's OnInitDialog runs from its constructor, which only reaches the
// page's own override while nothing derives from the page.
static_assert(std::is_final_v<CVelQuotePage> && std::is_final_v<CVelTradePage> && std::is_final_v<CVelPositionPage>
              && std::is_final_v<CVelContractPage> && std::is_final_v<CVelReviewPage>
              && std::is_final_v<CVelSettingsPage>);

TEST(KsPageBaseTest, EveryPageRunsItsOwnInitialisationWhenConstructed)
{
    struct Case {
        // A factory rather than a finished page, so that each page is constructed inside its own
        // turn of the loop and destroyed before the next one is made.
        std::function<std::unique_ptr<KsPageBase>()> make;
        int primaryId;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CVelQuotePage>(nullptr); }, IDC_QUOTE_QUERY},
        {[] { return std::make_unique<CVelTradePage>(nullptr); }, IDC_TRADE_SUBMIT},
        {[] { return std::make_unique<CVelPositionPage>(nullptr); }, IDC_POSITION_REFRESH},
        {[] { return std::make_unique<CVelContractPage>(nullptr); }, IDC_CONTRACT_QUERY},
        {[] { return std::make_unique<CVelReviewPage>(nullptr); }, IDC_REVIEW_REFRESH},
        {[] { return std::make_unique<CVelSettingsPage>(nullptr); }, IDC_SETTINGS_SAVE},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<KsPageBase> page = c.make();
        ASSERT_TRUE(page->IsBuilt()) << c.primaryId;
        EXPECT_EQ(page->font(), KsTheme::Font(13, false)) << c.primaryId;
        // The test never calls OnInitDialog or KsApplyPageStyle itself, so a primary wrapper on
        // the page's own button can only come from work done during construction.
        const KsButton* primary = KsButton::FromWidget(page->Item<QPushButton>(c.primaryId));
        ASSERT_NE(primary, nullptr) << c.primaryId;
        EXPECT_TRUE(primary->IsPrimary()) << c.primaryId;
    }
}

}  // namespace
