/*
 * Checks the texts Qt itself supplies, in an edit field's context menu and on a message box's
 * button: Chinese once the translation is installed, English when none is found. Each test calls
 * Install before it builds a window, then opens the menu or box as a user would and reads its
 * entries. Translators belong to the application and outlive a test, so the fixture deletes them
 * afterwards; otherwise the result would depend on the order of the tests.
 */
#include "VelWindowsTestEnv.h"

#include "ui/kit/KsPageBase.h"
#include "ui/platform/QtChineseTexts.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelLoginDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// An entry's text up to its mnemonic "(&" or its shortcut: "撤消(&U)\tCtrl+Z"
// reads 撤消, "&Undo\tCtrl+Z" reads &Undo.
QString EntryName(const QAction* action)
{
    QString text = action->text();
    for (const QString& end : {QStringLiteral("(&"), QStringLiteral("\t")}) {
        // Both ends are tried because an entry may have either one alone; indexOf gives -1 for a
        // missing one, and the text is then left as it is.
        const qsizetype at = text.indexOf(end);
        if (at >= 0)
            text.truncate(at);
    }
    return text;
}

// The entries of the menu a right click on field opens.
QStringList ContextMenuOf(QLineEdit* field)
{
    const QPoint at = field->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    // QLineEdit opens its menu with popup(), which does not wait for a choice, so the menu is
    // still open when this returns and can be read as the active popup.
    QApplication::sendEvent(field, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            names << EntryName(action);
    }
    // The names are copies, so they outlast the menu. Left open, it would remain the active popup.
    menu->close();
    return names;
}

// The texts of the buttons of the About box of the settings page.
QStringList AboutBoxButtons(CVelDlg& main)
{
    QStringList texts;
    // Queued before the click, because a modal box keeps the click from returning until it is
    // closed: the box's own event loop runs this, which reads the buttons and then accepts the
    // box.
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (const QAbstractButton* button : box->buttons())
            texts << button->text();
        box->accept();
    });
    QTest::mouseClick(main.Page(5)->Item<QPushButton>(IDC_SETTINGS_ABOUT), Qt::LeftButton);
    return texts;
}

class QtChineseTextsTest : public VelWindowsTest {
protected:
    void TearDown() override
    {
        // A translator leaves the application when it is deleted.
        qDeleteAll(qApp->findChildren<QTranslator*>());
        VelWindowsTest::TearDown();
    }
};

TEST_F(QtChineseTextsTest, EditMenusAndTheAboutBoxReadChinese)
{
    ASSERT_TRUE(QtChineseTexts::Install()) << "Qt's zh_CN translation is missing; scripts/install-deps brings it";

    CVelLoginDlg login;
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    const QStringList entries = ContextMenuOf(login.Item<QLineEdit>(IDC_LOGIN_ACCOUNT));
    for (const char* name : {"撤消", "剪切", "复制", "粘贴", "全选"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(name))) << name << " in " << entries.join('|').toStdString();

    CVelDlg main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Brings up the page whose About button AboutBoxButtons clicks, since a click needs a visible
    // widget.
    main.SelectSection(5);
    // Compares the whole list, so an extra button fails, and so does a box that never opened,
    // which gives an empty list.
    EXPECT_EQ(AboutBoxButtons(main), QStringList{QString::fromUtf8("确定")});
}

TEST_F(QtChineseTextsTest, WithoutTheTranslationQtKeepsItsOwnTexts)
{
    // Looks in the test's own directory, which has no translation to load, so Install must report
    // failure.
    EXPECT_FALSE(QtChineseTexts::Install(QString::fromStdString(m_dir.Path())));

    CVelLoginDlg login;
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    const QStringList entries = ContextMenuOf(login.Item<QLineEdit>(IDC_LOGIN_ACCOUNT));
    // The ampersand stays, since EntryName cuts at "(&" and not at a mnemonic inside the word.
    EXPECT_TRUE(entries.contains(QStringLiteral("&Undo"))) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Select All"))) << entries.join('|').toStdString();
}

} // namespace
