/*
 * Drives a real CVelSettingsPage inside a host window with simulated clicks and key presses, then
 * compares what ends up in the INI file, in SessionRecord, in the rise/fall scheme and in the
 * host's message and theme-write records. A test prepares the stored state, creates the page,
 * edits controls and saves. ConfigStore, SessionRecord, KsTheme and KsRiseFall are process-wide,
 * so the fixture resets them before a test runs, and state a test needs beforehand must be set
 * before the page is created or activated again. Two tests also use local HTTP services, to show
 * that a saved setting changes the requests that follow.
 */
#include "ui/pages/VelSettingsPage.h"

#include "EngineStatusPoll.h"
#include "PageHostWindow.h"
#include "PageTestService.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/TempDir.h"
#include "ui/kit/KsCheckBox.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelChangeColors.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/platform/DialogBuilder.h"
#include "ui/res/DialogTemplates.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelEngineStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace IniKeys;

namespace {

// GoogleTest builds a new fixture object for each test, so m_dir, m_host and m_page start afresh,
// while the singletons they work with live on between tests and have to be reset by hand.
class SettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store must point into the temporary directory before anything reads a setting;
        // FollowIni below already depends on it. No file is written here, so a test that stores
        // nothing sees the built-in defaults.
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        SessionRecord& session = SessionRecord::Instance();
        session.Account = "guest";
        session.Token.clear();
        session.SetApiBase("");
        session.SetEngineAddress("", 0);
        // Dark is the baseline that tests rely on when they expect "dark" to be saved without
        // touching the theme buttons.
        KsTheme::SetDark(true);
        // As the start-up does.
        VelChangeColors::FollowIni();
        // Repeats the plain scheme explicitly, so the starting colours do not hinge on what
        // FollowIni made of the settings.
        KsRiseFall::SetScheme(KsRiseFall::Scheme::Plain);
    }

    // The scheme is global, and a test may leave red or green rising in effect; without this,
    // later test suites in the same process would inherit it.
    void TearDown() override { KsRiseFall::SetScheme(KsRiseFall::Scheme::Plain); }

    // Called by the tests and not by SetUp, because many of them must store values or set a path
    // first. Until it has run m_page is null, and the lookup helpers below dereference it
    // unchecked.
    void MakePage()
    {
        m_page = new CVelSettingsPage(&m_host);
        m_host.Show(m_page);
    }

    QLineEdit* Field(int id) const { return m_page->Item<QLineEdit>(id); }
    QAbstractButton* Button(int id) const { return m_page->Item<QAbstractButton>(id); }
    QString Text(int id) const { return m_page->Item<QLabel>(id)->text(); }
    QComboBox* ChangeColors() const { return m_page->Item<QComboBox>(IDC_SETTINGS_CHANGE_COLORS); }
    // Clicks 8 pixels in from the left edge, at mid-height, e.g. (8, 12) on a control 24 high.
    // QTest would otherwise aim at the centre, and a stock Qt check box reacts only over its
    // indicator and text, which may not reach the middle of a wide control.
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton, {}, QPoint(8, Button(id)->height() / 2)); }
    void Save() { Click(IDC_SETTINGS_SAVE); }

    // Replaces the content through key events rather than setText, so the field treats the input
    // as it would a user's. Select-all and Delete come first; with an empty text the field is
    // simply left cleared.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // The "<missing>" default keeps an absent key apart from one stored with an empty value, so a
    // save that skips a key shows up in the comparison.
    static std::string Ini(const IniKey& key)
    {
        return ConfigStore::Instance().GetString(key.section, key.name, "<missing>");
    }

    TempDir m_dir;
    PageHostWindow m_host;
    CVelSettingsPage* m_page = nullptr;
};

TEST_F(SettingsPageTest, FieldsShowTheStoredValues)
{
    ConfigStore& config = ConfigStore::Instance();
    config.SetString(kApiBase, "http://counter.test//");
    config.SetString(kEngineHost, "10.0.0.7");
    // Not a number on purpose: the page has to show the stored text as it is, without parsing or
    // correcting it. The doubled slash in the API address serves the same end.
    config.SetString(kQuotePort, "abc");
    config.SetBool(kAutoRefresh, false);
    // Only the theme in effect is changed, and no UiTheme key is stored, so the ticked light
    // button below must reflect KsTheme.
    KsTheme::SetDark(false);
    MakePage();

    EXPECT_EQ(Text(IDC_SETTINGS_ACCOUNT), QString::fromUtf8("当前账号：离线体验（未登录柜台）"));
    EXPECT_EQ(Field(IDC_SETTINGS_API_BASE)->text(), QStringLiteral("http://counter.test//"));
    EXPECT_EQ(Field(IDC_SETTINGS_ENGINE_HOST)->text(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Field(IDC_SETTINGS_PORT)->text(), QStringLiteral("abc"));
    EXPECT_FALSE(Button(IDC_SETTINGS_AUTO_REFRESH)->isChecked());
    EXPECT_FALSE(Button(IDC_SETTINGS_DARK)->isChecked());
    EXPECT_TRUE(Button(IDC_SETTINGS_LIGHT)->isChecked());
    EXPECT_NE(KsCheckBox::FromWidget(Button(IDC_SETTINGS_AUTO_REFRESH)), nullptr);
    EXPECT_TRUE(KsCheckBox::FromWidget(Button(IDC_SETTINGS_DARK))->IsRadio());

    SessionRecord::Instance().Account = "alice";
    SessionRecord::Instance().Token = "t";
    Type(Field(IDC_SETTINGS_ENGINE_HOST), QStringLiteral("typed, not saved"));
    m_page->OnPageActivated();
    EXPECT_EQ(Text(IDC_SETTINGS_ACCOUNT), QString::fromUtf8("当前账号：alice（已登录柜台）"));
    EXPECT_EQ(Field(IDC_SETTINGS_ENGINE_HOST)->text(), QStringLiteral("10.0.0.7"));
}

// With no INI file the fields must fall back to defaults and not to the session, whose addresses
// SetUp blanked. The ticked dark button comes from SetUp's SetDark call.
TEST_F(SettingsPageTest, EmptyIniShowsTheDefaults)
{
    MakePage();
    EXPECT_EQ(Field(IDC_SETTINGS_API_BASE)->text().toStdString(), DefaultApiBase());
    EXPECT_EQ(Field(IDC_SETTINGS_ENGINE_HOST)->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Field(IDC_SETTINGS_PORT)->text(), QStringLiteral("9730"));
    EXPECT_TRUE(Button(IDC_SETTINGS_AUTO_REFRESH)->isChecked());
    EXPECT_TRUE(Button(IDC_SETTINGS_DARK)->isChecked());
}

TEST_F(SettingsPageTest, LayoutFollowsThePageWidthAndLeavesTheNoteInPlace)
{
    // A plain widget built from the same dialog template, without the page's own layout code,
    // gives the position the note has in the template. The page must leave it there at both sizes.
    QWidget bare;
    ASSERT_TRUE(DialogBuilder::Build(&bare, FindDialogTemplate(IDD_SETTINGS_PAGE)));
    const QRect notePlace = DialogItem::Label(&bare, 0)->geometry();

    MakePage();
    // Two widths separate the stretching controls from the fixed ones. The account line keeps 16
    // pixels free on the right (628 wide at 660, 768 at 800) and the API address field 24 (540 and
    // 680 wide); the other rectangles do not depend on w.
    for (const QSize size : {QSize(660, 534), QSize(800, 500)}) {
        m_page->resize(size);
        const int w = size.width();
        const struct {
            int id;
            QRect rect;
        } cases[] = {
            {IDC_SETTINGS_ACCOUNT, {16, 14, w - 32, 18}},
            {IDC_SETTINGS_API_BASE_LABEL, {16, 44, 80, 18}},
            {IDC_SETTINGS_API_BASE, {96, 40, w - 120, 24}},
            {IDC_SETTINGS_ENGINE_HOST_LABEL, {16, 76, 80, 18}},
            {IDC_SETTINGS_ENGINE_HOST, {96, 72, 150, 24}},
            {IDC_SETTINGS_PORT_LABEL, {264, 76, 60, 18}},
            {IDC_SETTINGS_PORT, {330, 72, 64, 24}},
            {IDC_SETTINGS_AUTO_REFRESH, {96, 106, 160, 24}},
            {IDC_SETTINGS_THEME_LABEL, {16, 140, 76, 18}},
            {IDC_SETTINGS_DARK, {96, 139, 84, 22}},
            {IDC_SETTINGS_LIGHT, {188, 139, 84, 22}},
            {IDC_SETTINGS_SAVE, {16, 178, 86, 28}},
            {IDC_SETTINGS_ABOUT, {110, 178, 86, 28}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(m_page->Item(c.id)->geometry(), c.rect) << c.id << " at width " << w;
        EXPECT_EQ(DialogItem::Label(m_page, 0)->geometry(), notePlace) << w;
        // The later settings find room beside those, inside the page.
        for (const int id : {IDC_SETTINGS_CONFIRM_ORDERS, IDC_SETTINGS_CHANGE_COLORS_LABEL, IDC_SETTINGS_CHANGE_COLORS,
                             IDC_SETTINGS_ORDER_NOTICES}) {
            // These controls have no prescribed rectangle. They may move as long as they stay
            // inside the page and clear of the note and of the controls in the table.
            const QRect place = m_page->Item(id)->geometry();
            EXPECT_TRUE(m_page->rect().contains(place)) << id << " at width " << w;
            EXPECT_FALSE(place.intersects(notePlace)) << id;
            for (const auto& c : cases)
                EXPECT_FALSE(place.intersects(c.rect)) << id << " meets " << c.id << " at width " << w;
        }
    }
}

TEST_F(SettingsPageTest, ChangeColorsAndConfirmOrdersShowTheStoredValues)
{
    // Colour names must match exactly: "GREEN-UP" and "blue" both fall back to the uncoloured
    // choice, as a missing key does. For the confirmation, "2" counts as on, while "yes" counts as
    // off.
    const struct {
        const char* changeColors; // null: no key
        const char* confirmOrders;
        const char* shown;
        bool confirmTicked;
    } cases[] = {
        {nullptr, nullptr, "不着色", false},  {"none", "0", "不着色", false},
        {"red-up", "1", "红涨绿跌", true},    {"green-up", "1", "绿涨红跌", true},
        {"GREEN-UP", "yes", "不着色", false}, {"blue", "2", "不着色", true},
    };
    MakePage();
    ASSERT_NE(ChangeColors(), nullptr);
    ASSERT_EQ(ChangeColors()->count(), 3);
    EXPECT_EQ(Text(IDC_SETTINGS_CHANGE_COLORS_LABEL), QString::fromUtf8("涨跌颜色"));
    EXPECT_EQ(Button(IDC_SETTINGS_CONFIRM_ORDERS)->text(), QString::fromUtf8("下单前确认"));
    EXPECT_NE(KsCheckBox::FromWidget(Button(IDC_SETTINGS_CONFIRM_ORDERS)), nullptr);
    for (const auto& c : cases) {
        std::string ini = "[VelmoraStockAgent]\n";
        if (c.changeColors)
            ini += std::string("ChangeColors=") + c.changeColors + "\n";
        if (c.confirmOrders)
            ini += std::string("ConfirmOrders=") + c.confirmOrders + "\n";
        // Writes the file directly, behind the store's back, so the following activation has to
        // pick up the new content from disk. Each pass replaces the whole file, so no key survives
        // from the previous case.
        WriteFileBytes(ConfigStore::Instance().Path(), ini);
        m_page->OnPageActivated();
        EXPECT_EQ(ChangeColors()->currentText(), QString::fromUtf8(c.shown)) << ini;
        EXPECT_EQ(Button(IDC_SETTINGS_CONFIRM_ORDERS)->isChecked(), c.confirmTicked) << ini;
    }
    // Order notices are on unless switched off.
    EXPECT_EQ(Button(IDC_SETTINGS_ORDER_NOTICES)->text(), QString::fromUtf8("成交撤单提醒"));
    // The empty case leaves the section without the key and must come out ticked, the opposite of
    // the default for order confirmation.
    for (const auto& [ini, ticked] : {std::pair{"", true}, {"OrderNotices=0\n", false}, {"OrderNotices=1\n", true}}) {
        WriteFileBytes(ConfigStore::Instance().Path(), std::string("[VelmoraStockAgent]\n") + ini);
        m_page->OnPageActivated();
        EXPECT_EQ(Button(IDC_SETTINGS_ORDER_NOTICES)->isChecked(), ticked) << ini;
    }
}

TEST_F(SettingsPageTest, SaveWritesTheNewKeysAfterAutoRefreshAndBeforeUiTheme)
{
    // Gives the session and the INI the same fixed counter address, so the saved ApiBase line has
    // a known value in the byte-for-byte comparison below.
    SessionRecord::Instance().SetApiBase("http://counter.test");
    ConfigStore::Instance().SetString(kApiBase, "http://counter.test");
    MakePage();
    // Index 2 is stored as "green-up". The confirmation box starts unticked because the key is
    // absent, so the single click after this turns it on.
    ChangeColors()->setCurrentIndex(2);
    Click(IDC_SETTINGS_CONFIRM_ORDERS);
    Save();
    // Keys the file lacks are appended in the order they are written.
    EXPECT_EQ(ReadFileBytes(ConfigStore::Instance().Path()), "[VelmoraStockAgent]\n"
                                                             "ApiBase=http://counter.test\n"
                                                             "EngineHost=127.0.0.1\n"
                                                             "QuotePort=9730\n"
                                                             "AutoRefresh=1\n"
                                                             "ChangeColors=green-up\n"
                                                             "ConfirmOrders=1\n"
                                                             "OrderNotices=1\n"
                                                             "\n[VelmoraStockAgentApp]\n"
                                                             "SideCards=1\n"
                                                             "UiTheme=dark\n");

    // The combo index maps to the stored word: 0 to "none", 1 to "red-up", 2 to "green-up". A
    // change in the item order would therefore alter what gets saved, and has to be matched here.
    const struct {
        int index;
        bool confirm;
        const char* stored;
    } cases[] = {{1, false, "red-up"}, {0, true, "none"}, {2, false, "green-up"}};
    for (const auto& c : cases) {
        ChangeColors()->setCurrentIndex(c.index);
        // A click toggles the box, so it is sent only when the present state differs from the
        // wanted one.
        if (Button(IDC_SETTINGS_CONFIRM_ORDERS)->isChecked() != c.confirm)
            Click(IDC_SETTINGS_CONFIRM_ORDERS);
        Save();
        EXPECT_EQ(Ini(kChangeColors), c.stored);
        EXPECT_EQ(Ini(kConfirmOrders), c.confirm ? "1" : "0");
        EXPECT_EQ(m_host.Message(), QString::fromUtf8("设置已保存"));
    }
    // Notices were on by default and have been saved as 1, so one click switches them off.
    Click(IDC_SETTINGS_ORDER_NOTICES);
    Save();
    EXPECT_EQ(Ini(kOrderNotices), "0");
}

TEST_F(SettingsPageTest, SavedChangeColorsTakeEffectAtOnce)
{
    using Scheme = KsRiseFall::Scheme;
    // Starts from a scheme other than plain; with SetUp's plain scheme still in effect, the check
    // after the first save would pass even if saving did nothing.
    KsRiseFall::SetScheme(Scheme::GreenRising);
    MakePage();
    // An INI without the key shows 不着色, and saving it puts that in effect.
    Save();
    EXPECT_EQ(KsRiseFall::CurrentScheme(), Scheme::Plain);

    // Each entry differs from the scheme left by the one before (plain, red, green, plain). That
    // gives the check before saving its meaning: picking an item must change nothing until Save is
    // clicked.
    const struct {
        int index;
        Scheme scheme;
    } cases[] = {{1, Scheme::RedRising}, {2, Scheme::GreenRising}, {0, Scheme::Plain}};
    for (const auto& c : cases) {
        ChangeColors()->setCurrentIndex(c.index);
        EXPECT_NE(KsRiseFall::CurrentScheme(), c.scheme) << "before saving " << c.index;
        Save();
        EXPECT_EQ(KsRiseFall::CurrentScheme(), c.scheme) << c.index;
    }
    // Nothing of the theme moves with the colours.
    EXPECT_EQ(m_host.ThemeWrites(), std::vector<std::string>(4, "dark"));
}

// Ports 1 to 65535 are stored as typed; an empty field, 0 and anything above the range become
// 9730. The replacement goes to the INI and the session, but the field keeps the typed text and
// the user still gets the ordinary success message.
TEST_F(SettingsPageTest, PortRule)
{
    struct Case {
        const char* typed;
        int saved;
    } cases[] = {{"", 9730}, {"0", 9730}, {"65536", 9730}, {"99999", 9730}, {"1", 1}, {"65535", 65535}, {"8080", 8080}};
    MakePage();
    for (const Case& c : cases) {
        Type(Field(IDC_SETTINGS_PORT), QString::fromUtf8(c.typed));
        Save();
        EXPECT_EQ(Ini(kQuotePort), std::to_string(c.saved)) << c.typed;
        EXPECT_EQ(SessionRecord::Instance().QuotePort, c.saved) << c.typed;
        EXPECT_EQ(Field(IDC_SETTINGS_PORT)->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(m_host.Message(), QString::fromUtf8("设置已保存"));
    }
    // After this save the field still reads 99999 while 9730 is stored. Only the activation that
    // follows brings the two together.
    Type(Field(IDC_SETTINGS_PORT), QStringLiteral("99999"));
    Save();
    m_page->OnPageActivated();
    EXPECT_EQ(Field(IDC_SETTINGS_PORT)->text(), QStringLiteral("9730"));
}

TEST_F(SettingsPageTest, SaveWritesTrimmedTextsAndPutsTheAddressesIntoEffect)
{
    MakePage();
    // Surrounding blanks are dropped before storing. The two trailing slashes stay in the INI,
    // whereas the session holds the address without them, ready for paths to be appended.
    Type(Field(IDC_SETTINGS_API_BASE), QStringLiteral("  http://counter.test//\t"));
    Type(Field(IDC_SETTINGS_ENGINE_HOST), QStringLiteral(" 10.0.0.8 "));
    Click(IDC_SETTINGS_AUTO_REFRESH);
    Save();
    EXPECT_EQ(Ini(kApiBase), "http://counter.test//");
    EXPECT_EQ(Ini(kEngineHost), "10.0.0.8");
    EXPECT_EQ(Ini(kAutoRefresh), "0");
    EXPECT_EQ(Ini(kUiTheme), "dark");
    EXPECT_EQ(SessionRecord::Instance().ApiBase, "http://counter.test");
    // The port was not typed here: 9730 is the default the page loaded into its field, and saving
    // puts it into effect along with the new host.
    EXPECT_EQ(SessionRecord::Instance().EngineBaseUrl(), "http://10.0.0.8:9730");

    // A field holding only a blank counts as empty after trimming, so both addresses return to
    // their defaults, in the INI and in the session alike.
    Type(Field(IDC_SETTINGS_API_BASE), QStringLiteral(" "));
    Type(Field(IDC_SETTINGS_ENGINE_HOST), QString());
    Save();
    EXPECT_EQ(Ini(kApiBase), DefaultApiBase());
    EXPECT_EQ(Ini(kEngineHost), "127.0.0.1");
    EXPECT_EQ(SessionRecord::Instance().ApiBase, DefaultApiBase());
    EXPECT_EQ(SessionRecord::Instance().EngineHost, "127.0.0.1");
    EXPECT_EQ(SessionRecord::Instance().Account, "guest");
}

// The token goes only to the counter that issued it: a new 柜台 API 地址
// ends the login, and the page says so; the same address written another
// way keeps it.
TEST_F(SettingsPageTest, ANewCounterAddressEndsTheLogin)
{
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase("http://counter.test");
    session.SetLogin("alice", "tok");
    MakePage();
    // Differs from the session's address only by a trailing slash. The comparison must see the
    // same counter, so the login stays and the usual message appears.
    Type(Field(IDC_SETTINGS_API_BASE), QStringLiteral("http://counter.test/"));
    Save();
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("设置已保存"));
    EXPECT_TRUE(session.HasCounterLogin());

    // A different host clears the token and replaces the success message with the request to log
    // in again, but the address itself is still saved.
    Type(Field(IDC_SETTINGS_API_BASE), QStringLiteral("http://other.test"));
    Save();
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("柜台地址已更改，请重新登录"));
    EXPECT_FALSE(session.HasCounterLogin());
    EXPECT_EQ(session.Token, "");
    EXPECT_EQ(Ini(kApiBase), "http://other.test");
}

// The page only saves the choice; the main window follows the write (its
// own test switches the theme from here).
TEST_F(SettingsPageTest, ThemeChoiceIsWrittenOnEverySave)
{
    MakePage();
    Save();
    EXPECT_EQ(Ini(kUiTheme), "dark");

    // The two theme buttons exclude each other, so ticking light must untick dark without another
    // click.
    Click(IDC_SETTINGS_LIGHT);
    EXPECT_FALSE(Button(IDC_SETTINGS_DARK)->isChecked());
    Save();
    EXPECT_EQ(Ini(kUiTheme), "light");
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("设置已保存"));

    // Saves again with nothing changed. The theme is written all the same, which accounts for the
    // second "light" in the list at the end.
    Save();
    Click(IDC_SETTINGS_DARK);
    Save();
    EXPECT_EQ(Ini(kUiTheme), "dark");
    EXPECT_EQ(m_host.ThemeWrites(), (std::vector<std::string>{"dark", "light", "light", "dark"}));
}

TEST_F(SettingsPageTest, NextStatusPollUsesTheSavedPort)
{
    PageTestService before(false, "/api/status");
    PageTestService after(false, "/api/status");
    after.Reply(R"({"logged_in":true,"sub_count":3})");
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", before.Port());
    MakePage();
    Type(Field(IDC_SETTINGS_PORT), QString::number(after.Port()));
    Save();

    CVelEngineStatus status;
    ASSERT_TRUE(PollEngineStatus(status).has_value());
    EXPECT_TRUE(status.Online());
    // A poll that had held on to the earlier port would have reached this service.
    EXPECT_EQ(before.Count(), 0);
    EXPECT_EQ(after.Targets(), std::vector<std::string>{"/api/status"});
}

TEST_F(SettingsPageTest, ClearingAutoRefreshStopsTheWatchlistAtOnce)
{
    PageTestService engine(false, "/api/quote");
    engine.Reply(R"({"items":[]})");
    // The port is needed in both places. The quote page's requests go to the session's address,
    // but Save writes back the port field, which is loaded from the INI; without this key the
    // first save would switch the session to 9730 and away from the test service.
    ConfigStore::Instance().SetInt(kQuotePort, engine.Port());
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    auto* quotes = new CVelQuotePage(&m_host);
    MakePage();
    // Requests are counted from here, so any made while the pages were being created do not
    // matter.
    const int atStart = engine.Count();
    quotes->OnTick();
    // A tick starts a refresh that finishes later through the event loop, so the count is compared
    // only once Refreshing has turned false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quotes->Refreshing(); }));
    ASSERT_EQ(engine.Count(), atStart + 1);

    Click(IDC_SETTINGS_AUTO_REFRESH);
    Save();
    // Two ticks with the setting saved as off must add no request: the count stays at atStart + 1.
    // Ticking the box again and saving lets the next tick through, giving atStart + 2.
    quotes->OnTick();
    quotes->OnTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quotes->Refreshing(); }));
    EXPECT_EQ(engine.Count(), atStart + 1);

    Click(IDC_SETTINGS_AUTO_REFRESH);
    Save();
    quotes->OnTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quotes->Refreshing(); }));
    EXPECT_EQ(engine.Count(), atStart + 2);
}

TEST_F(SettingsPageTest, UnwritableIniIsReportedWhileTheValuesTakeEffect)
{
    // The parent directory does not exist, so the file cannot be written. The page must report
    // that, yet the new port and theme choice still take effect for the running program.
    ConfigStore::Instance().SetPath(m_dir.File("missing-dir/VelmoraStockAgent.ini"));
    MakePage();
    Type(Field(IDC_SETTINGS_PORT), QStringLiteral("9123"));
    Click(IDC_SETTINGS_LIGHT);
    Save();
    EXPECT_EQ(m_host.Message(), QString::fromUtf8("设置保存失败：无法写入配置文件"));
    EXPECT_EQ(SessionRecord::Instance().QuotePort, 9123);
    EXPECT_EQ(m_host.ThemeWrites(), std::vector<std::string>{"light"});
}

TEST_F(SettingsPageTest, AboutShowsOurTextInAnInformationBox)
{
    MakePage();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
    // The click below opens a modal box and does not return until it closes. The timer is
    // therefore armed first and fires inside the box's own event loop, copies what the checks need
    // into locals while the box still exists, and then dismisses it with Return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        owner = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    Click(IDC_SETTINGS_ABOUT);
    EXPECT_EQ(title, QString::fromUtf8("关于终端"));
    EXPECT_EQ(text, CVelSettingsPage::AboutText());
    // The lines are joined with CR LF, so splitting on that pair must give exactly three. The last
    // one only has to be non-empty.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8("Velmora股票交易终端"));
    EXPECT_EQ(lines[1], QStringLiteral("VelmoraStockAgent V1.0.0"));
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(owner, m_page);
}

} // namespace
