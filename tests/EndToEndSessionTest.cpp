// The session against a real velmora-sim: one whose tokens live three
// seconds, where the terminal asks for a login over its window and carries
// on or stays in guest mode; and one with a second account, where 设置
// switches accounts and logs out.
#include "TerminalFlow.h"

#include "PageHostWindow.h" // PrintTo for QString

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const char* const kSession = IniKeys::kSessionSection;

} // namespace

class SessionFlow : public TerminalFlow {
protected:
    std::unique_ptr<CVelDlg> LogInAndOpen()
    {
        auto login = OpenLogin();
        LogIn(*login, m_sim.DemoPassword());
        EXPECT_EQ(login->result(), QDialog::Accepted);
        return OpenMainWindow();
    }
};

class EndToEndSession : public SessionFlow {
protected:
    EndToEndSession()
    {
        m_sim.AddArgument("--token-ttl");
        m_sim.AddArgument("3");
    }
};

// An order answered 401 was refused: it is reported so and never sent
// again, and a login over the window carries on where the user was.
TEST_F(EndToEndSession, AnOrderAfterTheTokenExpiredAsksForALoginAndCarriesOn)
{
    // The order is the first counter request after the expiry: the order
    // watch's first poll, due three seconds after the window opened, would
    // otherwise meet the expiry about as soon.
    ConfigStore::Instance().SetBool(IniKeys::kOrderNotices, false);
    auto window = LogInAndOpen();
    GoTo(*window, Trade);
    TypeInto(Control(*window, Trade, IDC_TRADE_CODE), "sh600000");
    TypeInto(Control(*window, Trade, IDC_TRADE_PRICE), "1.00");
    TypeInto(Control(*window, Trade, IDC_TRADE_QTY), "100");
    const std::string oldToken = Ini(kSession, "Token");
    ASSERT_TRUE(TokenExpired());

    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    CVelLoginDlg* login = LoginOverWindow(*window);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)), Utf8("委托未提交：登录已失效"));
    EXPECT_EQ(StatusMessage(*window), Utf8("登录已失效，请重新登录"));
    EXPECT_EQ(login->Item<QLineEdit>(IDC_LOGIN_ACCOUNT)->text(), QString::fromStdString(m_sim.DemoUser()));
    EXPECT_TRUE(login->Item<QLineEdit>(IDC_LOGIN_PASSWORD)->hasFocus());
    EXPECT_TRUE(window->isVisible());

    const std::string account = " GET /api/account.php user=" + m_sim.DemoUser() + " ";
    const int accountAsked = SimLogLines(m_sim, account);
    // The dialog goes once it has ended, so it is watched through a guard.
    const QPointer<CVelLoginDlg> open(login);
    TypeInto(login->Item<QLineEdit>(IDC_LOGIN_PASSWORD), QString::fromStdString(m_sim.DemoPassword()));
    Click(login->Item<QPushButton>(IDC_LOGIN_SUBMIT));
    ASSERT_TRUE(WaitUntil([&] { return !open; }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentSection(), Trade);
    EXPECT_TRUE(SessionRecord::Instance().HasCounterLogin());
    EXPECT_NE(Ini(kSession, "Token"), oldToken);
    EXPECT_EQ(Ini(kSession, "Guest"), "0");
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, account) > accountAsked; })) << "the page asked again";
    const std::string orders = "counter POST /api/order.php user=" + m_sim.DemoUser();
    EXPECT_EQ(SimLogLines(m_sim, orders + " 401"), 1);
    EXPECT_EQ(SimLogLines(m_sim, orders), 1) << "never sent again";
}

// Escape over the login leaves the window in guest mode: the token is gone
// from memory and the INI file, the account stays.
TEST_F(EndToEndSession, EscapeOverTheLoginLeavesGuestMode)
{
    auto window = LogInAndOpen();
    ASSERT_TRUE(TokenExpired());
    GoTo(*window, Position);
    CVelLoginDlg* login = LoginOverWindow(*window);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Position, IDC_POSITION_SUMMARY)), Utf8("登录已失效，请重新登录"));

    QTest::keyClick(login, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !window->findChild<CVelLoginDlg*>(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(SessionRecord::Instance().HasCounterLogin());
    EXPECT_EQ(Ini(kSession, "Token"), "");
    EXPECT_EQ(Ini(kSession, "Account"), m_sim.DemoUser());
    EXPECT_EQ(Ini(kSession, "Guest"), "1");
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Position, IDC_POSITION_SUMMARY)),
              Utf8("离线体验模式：未登录柜台，无资金与持仓数据"));
    EXPECT_TRUE(window->LeftCard()->Section(1).hint.startsWith(Utf8("账号：离线体验（未登录柜台）\n")));
    EXPECT_EQ(StatusMessage(*window), Utf8("登录已失效，请重新登录"));
}

class EndToEndAccounts : public SessionFlow {
protected:
    static constexpr const char* kSecond = "second";
    static constexpr const char* kSecondPassword = "second-pass-2";

    EndToEndAccounts()
    {
        m_sim.AddArgument("--demo-account");
        m_sim.AddArgument(std::string(kSecond) + ":" + kSecondPassword);
    }

    // 切换账号 in 设置, and the login dialog it opens over the window.
    CVelLoginDlg* SwitchAccount(CVelDlg& window)
    {
        GoTo(window, Settings);
        Click(Control(window, Settings, IDC_SETTINGS_SWITCH_ACCOUNT));
        return LoginOverWindow(window);
    }

    // Each session value as the INI file and the session record hold it.
    std::vector<std::string> SessionNow()
    {
        const SessionRecord& session = SessionRecord::Instance();
        return {Ini(kSession, "Account"), Ini(kSession, "Token"), Ini(kSession, "Guest"),
                Ini(kSession, "ApiBase"), session.Account, session.Token, session.ApiBase};
    }
};

// Each account sees its own books: after the switch 持仓 and 复盘 list the
// second account's order and nothing of the first's.
TEST_F(EndToEndAccounts, SwitchingShowsTheOtherAccountsPositionsAndOrders)
{
    ASSERT_TRUE(SimMarketBuy(m_sim.DemoUser(), SimToken(m_sim.DemoUser(), m_sim.DemoPassword()), "sh600000"));
    ASSERT_TRUE(SimMarketBuy(kSecond, SimToken(kSecond, kSecondPassword), "sz000001"));
    auto window = LogInAndOpen();
    GoTo(*window, Position);
    KsGridCtrl* positions = Grid(*window, Position, IDC_POSITION_GRID);
    ASSERT_NE(positions, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return RowWith(*positions, 0, "sh600000") >= 0; }));
    const std::string firstToken = Ini(kSession, "Token");

    CVelLoginDlg* login = SwitchAccount(*window);
    ASSERT_NE(login, nullptr);
    const QPointer<CVelLoginDlg> open(login);
    TypeInto(login->Item<QLineEdit>(IDC_LOGIN_ACCOUNT), QString::fromUtf8(kSecond));
    TypeInto(login->Item<QLineEdit>(IDC_LOGIN_PASSWORD), QString::fromUtf8(kSecondPassword));
    Click(login->Item<QPushButton>(IDC_LOGIN_SUBMIT));
    ASSERT_TRUE(WaitUntil([&] { return !open; }));
    EXPECT_EQ(Ini(kSession, "Account"), kSecond);
    EXPECT_EQ(Ini(kSession, "Guest"), "0");
    EXPECT_NE(Ini(kSession, "Token"), firstToken);
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Settings, IDC_SETTINGS_ACCOUNT)),
              Utf8("当前账号：second（已登录柜台）"));

    GoTo(*window, Position);
    ASSERT_TRUE(WaitUntil([&] { return RowWith(*positions, 0, "sz000001") >= 0; }));
    EXPECT_EQ(RowWith(*positions, 0, "sh600000"), -1);
    GoTo(*window, Review);
    KsGridCtrl* orders = Grid(*window, Review, IDC_REVIEW_GRID);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return orders->RowCount() == 1 && orders->CellText(0, 1) == "sz000001"; }));
    EXPECT_EQ(orders->CellText(0, 7), Utf8("已成"));
}

// Giving up on 切换账号 keeps the session as it was, in memory and in the
// INI file, even after a login there failed at another address.
TEST_F(EndToEndAccounts, CancellingTheSwitchChangesNothing)
{
    auto window = LogInAndOpen();
    const std::vector<std::string> before = SessionNow();

    CVelLoginDlg* login = SwitchAccount(*window);
    ASSERT_NE(login, nullptr);
    const QPointer<CVelLoginDlg> open(login);
    TypeInto(login->Item<QLineEdit>(IDC_LOGIN_ACCOUNT), QString::fromUtf8(kSecond));
    TypeInto(login->Item<QLineEdit>(IDC_LOGIN_PASSWORD), QString::fromUtf8(kSecondPassword));
    TypeInto(login->Item<QLineEdit>(IDC_LOGIN_API_BASE),
             QString::fromUtf8("http://127.0.0.1:%1").arg(m_noEngine.Port()));
    Click(login->Item<QPushButton>(IDC_LOGIN_SUBMIT));
    ASSERT_TRUE(WaitUntil([&] {
        return LabelText(login->Item<QLabel>(IDC_LOGIN_STATUS)).startsWith(Utf8("无法连接柜台"));
    }));
    QTest::keyClick(login, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !open; }));

    EXPECT_EQ(SessionNow(), before);
    EXPECT_TRUE(SessionRecord::Instance().HasCounterLogin());
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Settings, IDC_SETTINGS_ACCOUNT)),
              Utf8("当前账号：%1（已登录柜台）").arg(QString::fromStdString(m_sim.DemoUser())));
}

// 退出登录 is guest mode as after 离线体验, with the token gone from the INI
// file too; every counter page says so, the account's holdings and orders
// are no longer shown, and an order is refused here.
TEST_F(EndToEndAccounts, LoggingOutLeavesGuestMode)
{
    ASSERT_TRUE(SimMarketBuy(m_sim.DemoUser(), SimToken(m_sim.DemoUser(), m_sim.DemoPassword()), "sh600000"));
    auto window = LogInAndOpen();
    KsGridCtrl* tables[] = {nullptr, nullptr};
    for (const Section section : {Position, Review}) {
        GoTo(*window, section);
        KsGridCtrl*& grid = tables[section == Position ? 0 : 1];
        grid = Grid(*window, section, section == Position ? IDC_POSITION_GRID : IDC_REVIEW_GRID);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return grid->RowCount() == 1; })) << "section " << section;
    }
    GoTo(*window, Settings);
    auto* logOut = Control<QPushButton>(*window, Settings, IDC_SETTINGS_LOG_OUT);
    ASSERT_NE(logOut, nullptr);
    EXPECT_TRUE(logOut->isEnabled());
    Click(logOut);

    EXPECT_EQ(Ini(kSession, "Account"), "guest");
    EXPECT_EQ(Ini(kSession, "Guest"), "1");
    EXPECT_EQ(Ini(kSession, "Token"), "");
    EXPECT_FALSE(SessionRecord::Instance().HasCounterLogin());
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Settings, IDC_SETTINGS_ACCOUNT)),
              Utf8("当前账号：离线体验（未登录柜台）"));
    EXPECT_FALSE(logOut->isEnabled());
    EXPECT_TRUE(window->LeftCard()->Section(1).hint.startsWith(Utf8("账号：离线体验（未登录柜台）\n")));

    GoTo(*window, Position);
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Position, IDC_POSITION_SUMMARY)),
              Utf8("离线体验模式：未登录柜台，无资金与持仓数据"));
    EXPECT_EQ(tables[0]->RowCount(), 0);
    GoTo(*window, Review);
    EXPECT_EQ(tables[1]->RowCount(), 0);
    EXPECT_EQ(tables[1]->EmptyText(), Utf8("暂无委托记录：登录柜台后点“刷新记录”"));
    const int ordersSent = SimLogLines(m_sim, "/api/order.php");
    GoTo(*window, Trade);
    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)),
              Utf8("离线体验模式不可下单。\r\n请在“设置”中登录柜台账号后再交易。"));
    EXPECT_EQ(SimLogLines(m_sim, "/api/order.php"), ordersSent);
}
