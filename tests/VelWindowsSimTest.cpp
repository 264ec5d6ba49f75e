// The login dialog and the main window against the real velmora-sim, as a
// user meets them; the screenshots in docs/ are taken here.
#include "EndToEndWait.h"
#include "VelWindowsTestEnv.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "support/SimProcess.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsPageBase.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTopNav.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelSecurityPanel.h"
#include "ui/pages/VelCounterTablePage.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelLoginDlg.h"
#include "ui/windows/VelMainLayout.h"

#include <QDir>
#include <QLabel>
#include <QTreeView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Runs a simulator process of its own for each test, since googletest builds a fresh fixture every
// time. The base fixture supplies the empty session, the temporary INI file and the dark theme.
class WindowsSimTest : public VelWindowsTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base points the session at a closed port, and called later it
        // would overwrite the simulator's address set below.
        VelWindowsTest::SetUp();
        // A fatal failure here makes googletest skip the test body, so no window opens without a
        // simulator behind it.
        ASSERT_TRUE(m_sim.Start()) << m_sim.LastError();
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_sim.EnginePort());
    }

    // Clears the field first because the dialog may open with text already filled in, and the key
    // clicks would then add to it.
    static void Type(CVelLoginDlg& dlg, int id, const std::string& text)
    {
        QLineEdit* field = dlg.Item<QLineEdit>(id);
        field->clear();
        QTest::keyClicks(field, QString::fromStdString(text));
    }

    // Renders the widget itself rather than copying the screen, so windows lying over it don't
    // show. A failed save fails the test, but the assertion returns from this helper only and the
    // caller carries on.
    static void Shot(QWidget& window, const char* name)
    {
        QDir().mkpath(VELMORA_SCREENSHOT_DIR);
        const QString path = QDir(VELMORA_SCREENSHOT_DIR).filePath(QString::fromLatin1(name));
        ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
    }

    SimProcess m_sim{VELMORA_SIM_PATH};
};

TEST_F(WindowsSimTest, WrongPasswordIsRefusedByTheCounter)
{
    CVelLoginDlg login;
    login.show();
    Type(login, IDC_LOGIN_ACCOUNT, m_sim.DemoUser());
    Type(login, IDC_LOGIN_PASSWORD, "not-the-password");
    Type(login, IDC_LOGIN_API_BASE, m_sim.CounterBase());
    QTest::mouseClick(login.Item<QPushButton>(IDC_LOGIN_SUBMIT), Qt::LeftButton);
    // The dialog blocks its input while the login request runs; the block being lifted marks the
    // answer's arrival, whether success or refusal.
    ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(&login); }));
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(login.Item<QLabel>(IDC_LOGIN_STATUS)->text().startsWith(U("登录失败：")));
    EXPECT_FALSE(SessionRecord::Instance().HasCounterLogin());
}

TEST_F(WindowsSimTest, LoginThenWorkInTheMainWindow)
{
    {
        // The dialog lives in this inner scope, so it is destroyed before the main window opens;
        // the login carries over in the SessionRecord singleton.
        CVelLoginDlg login;
        login.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
        Shot(login, "login-dark.png");
        Type(login, IDC_LOGIN_ACCOUNT, m_sim.DemoUser());
        Type(login, IDC_LOGIN_PASSWORD, m_sim.DemoPassword());
        // The trailing slash is deliberate: the check after this block expects the session to hold
        // the address without it.
        Type(login, IDC_LOGIN_API_BASE, m_sim.CounterBase() + "/");
        QTest::mouseClick(login.Item<QPushButton>(IDC_LOGIN_SUBMIT), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(&login); }));
        ASSERT_EQ(login.result(), QDialog::Accepted) << login.Item<QLabel>(IDC_LOGIN_STATUS)->text().toStdString();
    }
    EXPECT_EQ(SessionRecord::Instance().ApiBase, m_sim.CounterBase());

    CVelDlg window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The engine connects in the background, and the status and card texts checked next depend on
    // it.
    EXPECT_TRUE(WaitUntil([&] { return window.Nav()->EngineConnected(); }));
    EXPECT_TRUE(KsStatusBar::Current()->Message().startsWith(U("引擎运行中 · ")));
    EXPECT_TRUE(window.LeftCard()->Section(1).hint.startsWith(U("账号：demo（已登录柜台）\n引擎运行中 · ")));

    // The watchlist fills on the ticks.
    KsGridCtrl* watch = KsGridCtrl::FromWindow(window.Page(0)->Item(IDC_QUOTE_GRID));
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch->CellText(0, 2) != QString() && watch->CellText(0, 2) != "-"; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.StatusBar()->RightText().isEmpty(); }));
    Shot(window, "main-quotes-dark.png");

    window.SelectSection(2);
    EXPECT_EQ(window.Page(2)->isVisible(), true);
    const auto* positions = qobject_cast<const VelCounterTablePage*>(window.Page(2));
    ASSERT_NE(positions, nullptr);
    // Lets the page finish its request, so that the screenshot shows the settled table.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !positions->Busy(); }));
    Shot(window, "main-positions-dark.png");

    window.SelectSection(1);
    // Writing the setting is all it takes to switch the theme. The message is checked with no wait
    // between, so the change must be handled before SetString returns.
    ConfigStore::Instance().SetString(IniKeys::kUiTheme, "light");
    EXPECT_EQ(KsStatusBar::Current()->Message(), U("已切换为浅色主题"));
    Shot(window, "main-trade-light.png");

    CVelLoginDlg lightLogin;
    lightLogin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lightLogin));
    // A new dialog offers the account of the earlier login.
    EXPECT_EQ(lightLogin.Item<QLineEdit>(IDC_LOGIN_ACCOUNT)->text(), QString::fromStdString(m_sim.DemoUser()));
    Shot(lightLogin, "login-light.png");
}

// Maximised on the 1920 x 1080 screen: the watchlist of 40 codes and the
// daily chart fill the page area, and folded away the side cards leave it
// their room; also the README's screenshots.
TEST_F(WindowsSimTest, MaximisedTheWatchlistAndTheChartFillTheScreen)
{
    std::string codes;
    for (int i = 0; i < 40; ++i)
        codes += (i ? "," : "") + std::string("sh") + std::to_string(600000 + i);
    // Stored before the window is constructed, so that it starts with these 40 codes, sh600000 to
    // sh600039.
    ConfigStore::Instance().SetString(IniKeys::kWatchCodes, codes);
    CVelDlg window;
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window manager may maximise after the window is first exposed, so the geometry is
    // compared only once both state and width have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized() && window.width() > 1900; }));
    EXPECT_EQ(window.Page(0)->geometry(), VelMainLayout::For(window.size(), true).page);
    KsGridCtrl* watch = KsGridCtrl::FromWindow(window.Page(0)->Item(IDC_QUOTE_GRID));
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->View()->width(), window.Page(0)->width() - 16);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->CellText(39, 2) != QString() && watch->CellText(39, 2) != "--"; }));
    Shot(window, "maximised-quote-dark.png");

    window.SetSideCardsShown(false);
    // At 1920 x 1080 this is 1910 x 958 from (10, 96): the page reaches the right edge, and 26
    // pixels remain below it.
    EXPECT_EQ(window.Page(0)->geometry(), QRect(10, 96, window.width() - 10, window.height() - 122));
    EXPECT_EQ(watch->View()->width(), window.width() - 10 - 16);
    Shot(window, "folded-quote-dark.png");
    window.SetSideCardsShown(true);

    auto* history = static_cast<CVelContractPage*>(window.Page(3));
    // The cast is unchecked and relies on section 3 being the contract page.
    history->OpenDailyHistory(QStringLiteral("sh600000"));
    window.SelectSection(3);
    auto* chart = history->Item<KsChart>(IDC_CONTRACT_CHART);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chart->Series().IsEmpty(); }, 10000));
    // The security panel keeps its width beside the chart, which takes the rest.
    EXPECT_EQ(chart->geometry(), QRect(8, 42, window.Page(3)->width() - 264, window.Page(3)->height() - 50));
    // For a page W wide the chart ends at W - 256 and the panel runs from W - 240 to W - 8, a gap
    // of 16 between them.
    EXPECT_EQ(history->Panel()->geometry(),
              QRect(window.Page(3)->width() - 240, 42, 232, window.Page(3)->height() - 50));
    // The panel's summary is waited for separately, as a filled chart doesn't show that the last
    // price is there too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->Panel()->Summary().last != QStringLiteral("--"); }, 10000));
    Shot(window, "maximised-contract-dark.png");
}

} // namespace
