#include "KitPixels.h"
#include "VelWindowsTestEnv.h"

#include "ui/kit/KsPageBase.h"
#include "ui/platform/DialogItem.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelLoginDlg.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <array>
#include <cstdlib>
#include <string>

namespace {

// The middle pixel of each side of a frame.
std::array<std::pair<const char*, QPoint>, 4> SidesOf(const QRect& frame)
{
    const QPoint c = frame.center();
    return {{
        {"top", QPoint(c.x(), frame.top())},
        {"bottom", QPoint(c.x(), frame.bottom())},
        {"left", QPoint(frame.left(), c.y())},
        {"right", QPoint(frame.right(), c.y())},
    }};
}

// Each side of frame (in the coordinates of shot) against the window's
// Background, which lies behind every control of the login dialog and the
// pages.
void ExpectOutlineStandsOut(const QImage& shot, const QRect& frame, const std::string& what)
{
    const QColor behind = KsTheme::Palette().Background;
    for (const auto& [name, point] : SidesOf(frame)) {
        const QColor border = shot.pixelColor(point);
        EXPECT_GE(ContrastRatio(border, behind), 3.0)
            << what << ", " << name << ": " << border.name().toStdString() << " on " << behind.name().toStdString();
    }
}

// The edit fields and combo boxes of a window built from a template, as the
// template names them.
QList<QWidget*> EditFields(const QWidget* window)
{
    QList<QWidget*> fields;
    for (QWidget* child : DialogItem::Children(window)) {
        const QString kind = DialogItem::ClassName(child);
        if (child->isVisible() && (kind == QLatin1String("Edit") || kind == QLatin1String("ComboBox")))
            fields.append(child);
    }
    return fields;
}

// Everything drawn without keyboard focus, so each border shows its resting look.
QImage ShotWithoutFocus(QWidget* window)
{
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    return window->grab().toImage();
}

using ControlStyleTest = VelWindowsTest;

TEST_F(ControlStyleTest, EditBordersAndTheLoginCheckBoxStandOutFromTheBackground)
{
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KsTheme::SetDark(dark);

        CVelLoginDlg login;
        login.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
        const QImage loginShot = ShotWithoutFocus(&login);
        const QList<QWidget*> loginFields = EditFields(&login);
        EXPECT_EQ(loginFields.size(), 3);
        for (QWidget* field : loginFields)
            ExpectOutlineStandsOut(loginShot, field->geometry(), "login " + std::to_string(DialogItem::Id(field)));

        auto* remember = login.Item<QCheckBox>(IDC_LOGIN_REMEMBER);
        QStyleOptionButton option;
        option.initFrom(remember);
        const QRect box = remember->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, remember)
                              .translated(remember->pos());
        for (bool checked : {true, false}) {
            remember->setChecked(checked);
            ExpectOutlineStandsOut(ShotWithoutFocus(&login), box, checked ? "checked box" : "empty box");
        }
        // The colour answer is the label's: the box is filled like any
        // standard check box, not in the label's background.
        EXPECT_EQ(ShotWithoutFocus(&login).pixelColor(box.center()),
                  QApplication::palette(remember).color(QPalette::Base));
        EXPECT_EQ(remember->palette().color(QPalette::WindowText), KsTheme::Palette().Text);

        CVelDlg main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        for (int i = 0; i < main.PageCount(); ++i) {
            main.SelectSection(i);
            KsPageBase* page = main.Page(i);
            const QImage shot = ShotWithoutFocus(page);
            for (QWidget* field : EditFields(page))
                ExpectOutlineStandsOut(shot, field->geometry(),
                                       "page " + std::to_string(i) + " " + std::to_string(DialogItem::Id(field)));
        }
    }
}

// The platform's blue (#308CC6), which Fusion paints wherever a palette
// leaves its Highlight unset, the darker shade it frames a focused field in
// (#26709E) and their blends with the page: hue 203°, well saturated.
// Neither theme has such a colour of its own.
bool TheDefaultBlue(const QColor& c)
{
    return std::abs(c.hsvHue() - 203) <= 8 && c.hsvSaturation() >= 120 && c.value() >= 60;
}

int DefaultBluePixels(const QImage& shot, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += TheDefaultBlue(shot.pixelColor(x, y));
    return count;
}

// A focused edit field and combo box are framed in the theme's accent, and
// the open list's highlighted row is filled with it: nothing shows the
// style's own blue.
TEST_F(ControlStyleTest, FocusFramesAndTheOpenListTakeTheAccent)
{
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KsTheme::SetDark(dark);
        const QColor accent = KsTheme::Palette().Accent;

        CVelDlg main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.SelectSection(1);
        KsPageBase* page = main.Page(1);
        for (int id : {IDC_TRADE_CODE, IDC_TRADE_SIDE}) {
            SCOPED_TRACE(id);
            QWidget* field = page->Item(id);
            ASSERT_NE(field, nullptr);
            field->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
            const QImage shot = page->grab().toImage();
            for (const auto& [name, point] : SidesOf(field->geometry()))
                EXPECT_EQ(shot.pixelColor(point).name().toStdString(), accent.name().toStdString()) << name;
            EXPECT_EQ(DefaultBluePixels(shot, field->geometry().adjusted(-2, -2, 2, 2)), 0);
        }

        auto* side = page->Item<QComboBox>(IDC_TRADE_SIDE);
        side->showPopup();
        QAbstractItemView* list = side->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        const QRect row = list->visualRect(list->model()->index(side->currentIndex(), 0));
        const QImage popup = list->viewport()->grab().toImage();
        EXPECT_EQ(popup.pixelColor(row.center()).name().toStdString(), accent.name().toStdString());
        EXPECT_EQ(DefaultBluePixels(popup, popup.rect()), 0);
        side->hidePopup();
    }
}

} // namespace
