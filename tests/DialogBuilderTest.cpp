/*
 * Builds widgets from dialog templates and compares ids, classes, geometry, texts, styles and key
 * handling with what the windows rely on. A template comes from FindDialogTemplate or is the small
 * one defined here; DialogBuilder::Build fills an empty window from it, and DialogItem finds the
 * children again by id or position. Geometry follows two steps: the template's font gives base
 * units, and these turn dialog units into pixels. The widgets need a running QApplication, and the
 * keyboard test also needs a window that can become active.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QTreeView>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ui/platform/DialogBuilder.h"
#include "ui/platform/DialogItem.h"
#include "ui/platform/WindowStyles.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"

namespace {

// Tab stop is part of the shared style because the keyboard test gives focus to these controls
// with the Tab reason.
constexpr std::uint32_t kChild = Ws::Child | Ws::Visible | Ws::TabStop;
// The least that tells the Enter rules apart: a field that is no button, the default button and a
// second, plain one. After the style come position and size in dialog units.
constexpr std::array kKeyControls{
    DialogControl{11, "Edit", "", kChild | Ws::Border, 4, 4, 60, 14},
    DialogControl{12, "Button", "默认", kChild | Bs::DefPushButton, 4, 24, 40, 14},
    DialogControl{13, "Button", "其他", kChild | Bs::PushButton, 50, 24, 40, 14},
};
// Handed to Build by reference, whereas the templates looked up by id come as pointers that may be
// null.
constexpr DialogTemplate kKeyTemplate{902, Ws::Popup | Ws::Caption, 100, 44, "按键", "Microsoft YaHei UI", 9,
                                      kKeyControls};

// Keeps the order in which DialogItem::Children lists the controls, and keeps repeats: unnamed
// static texts all show up as -1.
std::vector<int> ChildIds(const QWidget& window)
{
    std::vector<int> ids;
    for (QWidget* child : DialogItem::Children(&window))
        ids.push_back(DialogItem::Id(child));
    return ids;
}

// The order is that of the template and not of the numbers: on the trade page 2730 to 2733 stand
// between 2710 and 2711. Inserting a control in the middle of a template therefore changes the
// list expected here.
TEST(DialogBuilderTest, EveryTemplateBuildsItsControlsInOrder)
{
    struct Case {
        int id;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {IDD_LOGIN, {4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009, 4010}},
        {IDD_MAIN, {}},
        {IDD_QUOTE_PAGE, {-1, 2602, 2603, 2604, 2605, 2606}},
        {IDD_TRADE_PAGE,
         {2701, 2702, 2703, 2704, 2705, 2706, 2707, 2708, 2709, 2710, 2730, 2731, 2732, 2733, 2711, 2712, 2713, 2714}},
        {IDD_POSITION_PAGE, {2801, 2802, 2803}},
        {IDD_CONTRACT_PAGE, {-1, 2901, -1, 2902, -1, 2903, 2904, 2905, 2906}},
        {IDD_REVIEW_PAGE, {3001, 3002, 3003, 3004}},
        {IDD_SETTINGS_PAGE,
         {3101, 3102, 3103, 3104, 3105, 3106, 3107, 3108, 3113, 3109, 3110, 3111, 3112, -1, 3116, 3114, 3115, 3130, 3131, 3132, 3133, 3134}},
        {IDD_ALERT, {3201, -1, 3202, 3203, 3204, 3205, 3206, 3207}},
        {IDD_ALERT_LIST, {3211, 3212, 3213, 3214}},
    };
    for (const Case& c : cases) {
        // A new window for each template, so that children of the one before cannot slip into the
        // list.
        QWidget window;
        ASSERT_TRUE(DialogBuilder::Build(&window, FindDialogTemplate(c.id))) << c.id;
        EXPECT_EQ(ChildIds(window), c.ids) << c.id;
        const DialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr);
        const QSize base = DialogBuilder::BaseUnits(DialogBuilder::TemplateFont(*t));
        // Build also sizes the window itself: the template's width and height, mapped with the
        // base units of its own font, not of the application's.
        EXPECT_EQ(window.size(), DialogBuilder::MapDialogRect(QRect(0, 0, t->cx, t->cy), base).size()) << c.id;
    }
    QWidget window;
    // No template has the id 116. Build has to report this with false and leave the window without
    // children, not half filled.
    EXPECT_FALSE(DialogBuilder::Build(&window, FindDialogTemplate(116)));
    EXPECT_TRUE(DialogItem::Children(&window).isEmpty());
}

// The windows look their controls up once, each as the class they use it
// as; a control built as another class would be read as missing and its
// behaviour would silently stop. Every id of every template is listed, so a
// new control fails here until its class is named.
TEST(DialogBuilderTest, EveryControlIdIsBuiltAsTheClassItsWindowUses)
{
    struct Control {
        int id;
        // Qt's class description, compared at run time because Find returns a plain QWidget.
        const QMetaObject* type;
    };
    struct Case {
        int templateId;
        std::vector<Control> controls;
    };
    const QMetaObject* label = &QLabel::staticMetaObject;
    const QMetaObject* line = &QLineEdit::staticMetaObject;
    const QMetaObject* push = &QPushButton::staticMetaObject;
    const QMetaObject* combo = &QComboBox::staticMetaObject;
    const QMetaObject* check = &QCheckBox::staticMetaObject;
    const QMetaObject* radio = &QRadioButton::staticMetaObject;
    // The project's own list class and not a bare QTreeView, so a plain tree in its place would
    // fail.
    const QMetaObject* list = &DialogListView::staticMetaObject;
    const Case cases[] = {
        {IDD_LOGIN,
         {{IDC_LOGIN_ACCOUNT_LABEL, label}, {IDC_LOGIN_ACCOUNT, line}, {IDC_LOGIN_PASSWORD_LABEL, label},
          {IDC_LOGIN_PASSWORD, line}, {IDC_LOGIN_API_BASE_LABEL, label}, {IDC_LOGIN_API_BASE, line},
          {IDC_LOGIN_REMEMBER, check}, {IDC_LOGIN_SUBMIT, push}, {IDC_LOGIN_GUEST, push},
          {IDC_LOGIN_STATUS, label}}},
        {IDD_MAIN, {}},
        {IDD_QUOTE_PAGE,
         {{IDC_QUOTE_CODE, line}, {IDC_QUOTE_QUERY, push}, {IDC_QUOTE_ADD, push}, {IDC_QUOTE_STATUS, label},
          {IDC_QUOTE_GRID, list}}},
        {IDD_TRADE_PAGE,
         {{IDC_TRADE_CODE_LABEL, label}, {IDC_TRADE_CODE, line}, {IDC_TRADE_SIDE_LABEL, label},
          {IDC_TRADE_SIDE, combo}, {IDC_TRADE_PRICE_TYPE_LABEL, label}, {IDC_TRADE_PRICE_TYPE, combo},
          {IDC_TRADE_PRICE_LABEL, label}, {IDC_TRADE_PRICE, line}, {IDC_TRADE_QTY_LABEL, label},
          {IDC_TRADE_QTY, line}, {IDC_TRADE_SHARE_ALL, push}, {IDC_TRADE_SHARE_HALF, push},
          {IDC_TRADE_SHARE_THIRD, push}, {IDC_TRADE_SHARE_QUARTER, push}, {IDC_TRADE_SUBMIT, push}, {IDC_TRADE_CLEAR, push}, {IDC_TRADE_RESULT, label},
          {IDC_TRADE_ACCOUNT, label}}},
        {IDD_POSITION_PAGE, {{IDC_POSITION_REFRESH, push}, {IDC_POSITION_SUMMARY, label}, {IDC_POSITION_GRID, list}}},
        {IDD_CONTRACT_PAGE,
         {{IDC_CONTRACT_PERIOD, combo}, {IDC_CONTRACT_CODE, line}, {IDC_CONTRACT_COUNT, line},
          {IDC_CONTRACT_QUERY, push}, {IDC_CONTRACT_NOTE, label},
          {IDC_CONTRACT_OUTPUT, &QPlainTextEdit::staticMetaObject}}},
        {IDD_REVIEW_PAGE,
         {{IDC_REVIEW_REFRESH, push}, {IDC_REVIEW_SUMMARY, label}, {IDC_REVIEW_GRID, list}, {IDC_REVIEW_CANCEL, push}}},
        {IDD_SETTINGS_PAGE,
         {{IDC_SETTINGS_ACCOUNT, label}, {IDC_SETTINGS_API_BASE_LABEL, label}, {IDC_SETTINGS_API_BASE, line},
          {IDC_SETTINGS_ENGINE_HOST_LABEL, label}, {IDC_SETTINGS_ENGINE_HOST, line},
          {IDC_SETTINGS_PORT_LABEL, label}, {IDC_SETTINGS_PORT, line}, {IDC_SETTINGS_AUTO_REFRESH, check},
          {IDC_SETTINGS_THEME_LABEL, label}, {IDC_SETTINGS_DARK, radio}, {IDC_SETTINGS_LIGHT, radio},
          {IDC_SETTINGS_SAVE, push}, {IDC_SETTINGS_ABOUT, push}, {IDC_SETTINGS_CONFIRM_ORDERS, check},
          {IDC_SETTINGS_CHANGE_COLORS_LABEL, label}, {IDC_SETTINGS_CHANGE_COLORS, combo},
          {IDC_SETTINGS_SIDE_CARDS, check}, {IDC_SETTINGS_ORDER_NOTICES, check},
          {IDC_SETTINGS_SWITCH_ACCOUNT, push}, {IDC_SETTINGS_LOG_OUT, push}, {IDC_SETTINGS_ALERTS, push}}},
        {IDD_ALERT,
         {{IDC_ALERT_TITLE, label}, {IDC_ALERT_KIND, combo}, {IDC_ALERT_VALUE, line}, {IDC_ALERT_UNIT, label},
          {IDC_ALERT_HINT, label}, {IDC_ALERT_OK, push}, {IDC_ALERT_CANCEL, push}}},
        {IDD_ALERT_LIST,
         {{IDC_ALERTS_GRID, list}, {IDC_ALERTS_REARM, push}, {IDC_ALERTS_DELETE, push}, {IDC_ALERTS_CLOSE, push}}},
    };
    for (const Case& c : cases) {
        QWidget window;
        ASSERT_TRUE(DialogBuilder::Build(&window, FindDialogTemplate(c.templateId))) << c.templateId;
        std::vector<int> listed;
        for (const Control& control : c.controls) {
            // Lookup by id works only for ids that are unique within the window, which is why the
            // static texts with the shared IDC_STATIC are left out of the table.
            const QWidget* built = DialogItem::Find(&window, control.id);
            ASSERT_NE(built, nullptr) << c.templateId << " " << control.id;
            // Accepts a subclass too, because the windows cast to the named class and such a cast
            // succeeds for anything derived from it.
            EXPECT_TRUE(built->metaObject()->inherits(control.type))
                << c.templateId << " " << control.id << " is a " << built->metaObject()->className()
                << ", not a " << control.type->className();
            listed.push_back(control.id);
        }
        // The loop above proves that each listed control was built. This second list proves the
        // reverse, that nothing was built without being listed.
        std::vector<int> ids;
        for (int id : ChildIds(window)) {
            if (id != IDC_STATIC)
                ids.push_back(id);
        }
        EXPECT_EQ(ids, listed) << c.templateId;
    }
}

// Horizontal units are quarters of the base width and vertical ones eighths of the base height.
// With a base of 8 by 16 both double: x 8 gives 16 and y 28 gives 56. With a base width of 7, x 2
// gives 3.5 and rounds to 4.
TEST(DialogBuilderTest, DialogUnitsFollowTheBaseUnitRule)
{
    EXPECT_EQ(DialogBuilder::MapDialogRect(QRect(8, 28, 524, 264), QSize(8, 16)), QRect(16, 56, 1048, 528));
    // 28 * 15 / 8 = 52.5 and 10 * 15 / 8 = 18.75 round to the nearest pixel.
    EXPECT_EQ(DialogBuilder::MapDialogRect(QRect(2, 28, 3, 10), QSize(7, 15)), QRect(4, 53, 5, 19));

    const DialogTemplate* t = FindDialogTemplate(IDD_QUOTE_PAGE);
    const QFont font = DialogBuilder::TemplateFont(*t);
    // Qt returns -1 here for a font set in points, so the check also shows that the template font
    // is set in pixels.
    EXPECT_EQ(font.pixelSize(), 12);
    const QSize base = DialogBuilder::BaseUnits(font);
    const QFontMetrics metrics(font);
    EXPECT_EQ(base.height(), metrics.height());
    // The height must equal the font's, but the width is only held to within 3 pixels of an x, as
    // it need not be the advance of that one letter.
    EXPECT_NEAR(base.width(), metrics.horizontalAdvance(QStringLiteral("x")), 3);

    QWidget page;
    DialogBuilder::Build(&page, FindDialogTemplate(IDD_QUOTE_PAGE));
    // Works the rule out anew instead of calling MapDialogRect, so a mistake there cannot hide in
    // the expected value. Position and size are each rounded separately, not the far edges.
    auto expected = [&](int x, int y, int cx, int cy) {
        return QRect(qRound(x * base.width() / 4.0), qRound(y * base.height() / 8.0), qRound(cx * base.width() / 4.0),
                     qRound(cy * base.height() / 8.0));
    };
    EXPECT_EQ(DialogItem::Find(&page, IDC_QUOTE_GRID)->geometry(), expected(8, 28, 524, 264));
    EXPECT_EQ(DialogItem::Find(&page, IDC_QUOTE_QUERY)->geometry(), expected(128, 7, 48, 16));
    // Static texts have no id of their own and are reached by their position among the labels,
    // counted from 0.
    EXPECT_EQ(DialogItem::Label(&page, 0)->geometry(), expected(8, 11, 22, 10));
}

// Takes one or two telling properties from each page instead of checking every control. The casts
// double as class checks, since a wrong class gives null.
TEST(DialogBuilderTest, ControlsGetTheirKindTextAndStyle)
{
    QWidget login;
    DialogBuilder::Build(&login, FindDialogTemplate(IDD_LOGIN));
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Velmora股票交易终端 · 登录"));
    auto* account = qobject_cast<QLineEdit*>(DialogItem::Find(&login, IDC_LOGIN_ACCOUNT));
    auto* password = qobject_cast<QLineEdit*>(DialogItem::Find(&login, IDC_LOGIN_PASSWORD));
    ASSERT_TRUE(account && password);
    EXPECT_EQ(account->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->focusPolicy(), Qt::StrongFocus);
    auto* remember = qobject_cast<QCheckBox*>(DialogItem::Find(&login, IDC_LOGIN_REMEMBER));
    ASSERT_NE(remember, nullptr);
    EXPECT_EQ(remember->text(), QStringLiteral("记住账号"));
    // The item remembers the name from the template, and a check box shares "Button" with push and
    // radio buttons. Only the type bits of the style tell them apart.
    EXPECT_EQ(DialogItem::ClassName(remember), QStringLiteral("Button"));
    EXPECT_EQ(DialogItem::Style(remember) & Bs::TypeMask, Bs::AutoCheckBox);
    auto* submit = qobject_cast<QPushButton*>(DialogItem::Find(&login, IDC_LOGIN_SUBMIT));
    ASSERT_NE(submit, nullptr);
    // The login template marks no default button here, so Enter in a field must not be expected to
    // press it through this flag.
    EXPECT_FALSE(submit->isDefault());

    QWidget trade;
    DialogBuilder::Build(&trade, FindDialogTemplate(IDD_TRADE_PAGE));
    // Build leaves the window hidden; showing it is up to the caller.
    EXPECT_TRUE(trade.isHidden());
    auto* quantity = qobject_cast<QLineEdit*>(DialogItem::Find(&trade, IDC_TRADE_QTY));
    ASSERT_NE(quantity, nullptr);
    // Typed key by key, so each one passes the field's filter: letter, minus and blank are dropped
    // and 123 remains. A negative quantity cannot be typed.
    QTest::keyClicks(quantity, QStringLiteral("1a2-3 "));
    EXPECT_EQ(quantity->text(), QStringLiteral("123"));
    auto* side = qobject_cast<QComboBox*>(DialogItem::Find(&trade, IDC_TRADE_SIDE));
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(side->isEditable());
    EXPECT_EQ(qobject_cast<QLabel*>(DialogItem::Find(&trade, IDC_TRADE_ACCOUNT))->text(),
              QStringLiteral("委托经 Web 柜台 API 提交至虚拟账户撮合；交易时段、涨跌停与 T+1 规则由柜台校验。"));

    QWidget contract;
    DialogBuilder::Build(&contract, FindDialogTemplate(IDD_CONTRACT_PAGE));
    auto* output = qobject_cast<QPlainTextEdit*>(DialogItem::Find(&contract, IDC_CONTRACT_OUTPUT));
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isReadOnly());
    EXPECT_EQ(output->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Lines are not wrapped, so columns in the output stay aligned.
    EXPECT_EQ(output->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The page has three static texts, so index 2 is the last one and index 3 must give null, not
    // some other label.
    EXPECT_EQ(qobject_cast<QLabel*>(DialogItem::Label(&contract, 2))->text(), QStringLiteral("数量"));
    EXPECT_EQ(DialogItem::Label(&contract, 3), nullptr);

    QWidget settings;
    DialogBuilder::Build(&settings, FindDialogTemplate(IDD_SETTINGS_PAGE));
    EXPECT_NE(qobject_cast<QRadioButton*>(DialogItem::Find(&settings, IDC_SETTINGS_DARK)), nullptr);
    // The group flag marks where a set of radio buttons begins.
    EXPECT_TRUE(DialogItem::Style(DialogItem::Find(&settings, IDC_SETTINGS_DARK)) & Ws::Group);
    // Reached by mouse but skipped by Tab, unlike the password field with its strong focus.
    EXPECT_EQ(DialogItem::Find(&settings, IDC_SETTINGS_AUTO_REFRESH)->focusPolicy(), Qt::ClickFocus);

    QWidget quote;
    DialogBuilder::Build(&quote, FindDialogTemplate(IDD_QUOTE_PAGE));
    auto* grid = qobject_cast<DialogListView*>(DialogItem::Find(&quote, IDC_QUOTE_GRID));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(DialogItem::ClassName(grid), QStringLiteral("SysListView32"));
    EXPECT_EQ(DialogItem::Style(grid) & 0xF, 0xDu);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
    // The template brings no columns, so the list stays without any until its page adds them.
    EXPECT_EQ(grid->header()->count(), 0);
}

// A focused push button takes Enter for itself, even when another is the default; from the edit
// field Enter goes to the default button 12.
TEST(DialogBuilderTest, EnterPressesTheFocusedPushButtonElseTheDefaultOne)
{
    struct Case {
        int focus;
        Qt::Key key;
        int pressed;
    };
    const Case cases[] = {
        {13, Qt::Key_Return, 13}, {13, Qt::Key_Enter, 13}, {13, Qt::Key_Space, 13},
        {12, Qt::Key_Return, 12}, {11, Qt::Key_Return, 12}, {11, Qt::Key_Enter, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "focus " << c.focus << ", key " << c.key);
        // A QDialog and not a plain QWidget, because passing Enter on to the default button is the
        // dialog's work.
        QDialog dialog;
        DialogBuilder::Build(&dialog, kKeyTemplate);
        std::vector<int> pressed;
        for (int id : {12, 13}) {
            auto* button = qobject_cast<QPushButton*>(DialogItem::Find(&dialog, id));
            ASSERT_NE(button, nullptr);
            // The id is captured by value, as the loop variable is gone by the time of the click;
            // the list is captured by reference to collect the presses.
            QObject::connect(button, &QPushButton::clicked, [&pressed, id] { pressed.push_back(id); });
        }
        dialog.show();
        // Without an active window there is no focus widget, and the key below would have no
        // receiver.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The focus comes by Tab, as the keyboard user moves it.
        DialogItem::Find(&dialog, c.focus)->setFocus(Qt::TabFocusReason);
        // Sent to whichever widget really has the focus, so a focus that failed to move would
        // change the result.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        // Held down on a button, the key repeats; the button does not.
        if (qobject_cast<QPushButton*>(QApplication::focusWidget())) {
            // The final true marks the event as an auto-repeat, which is how Qt reports a key that
            // is held down.
            QKeyEvent repeat(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        }
        // The whole list is compared, so a second press, from the repeat or from the other button,
        // fails just as a missing one does.
        EXPECT_EQ(pressed, std::vector<int>{c.pressed});
    }
}

}  // namespace
