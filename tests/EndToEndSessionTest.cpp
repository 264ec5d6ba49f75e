// The session the counter ends, against a real velmora-sim whose tokens
// live three seconds: the terminal asks for a login over its window and
// carries on, or stays in guest mode.
#include "TerminalFlow.h"

#include "PageHostWindow.h" // PrintTo for QString

#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <httplib.h>

namespace {

const char* const kSession = IniKeys::kSessionSection;

} // namespace

class EndToEndSession : public TerminalFlow {
protected:
    EndToEndSession()
    {
        m_sim.AddArgument("--token-ttl");
        m_sim.AddArgument("3");
    }

    std::unique_ptr<CVelDlg> LogInAndOpen()
    {
        auto login = OpenLogin();
        LogIn(*login, m_sim.DemoPassword());
        EXPECT_EQ(login->result(), QDialog::Accepted);
        return OpenMainWindow();
    }

    // Asks the simulator itself, past the terminal, until it no longer
    // takes the session's token.
    bool TokenExpired()
    {
        const SessionRecord& session = SessionRecord::Instance();
        httplib::Client counter("127.0.0.1", m_sim.CounterPort());
        return WaitUntil([&] {
            const auto reply = counter.Get("/api/account.php?user=" + session.Account + "&token=" + session.Token);
            return reply && reply->status == 401;
        });
    }

    static CVelLoginDlg* OpenRelogin(CVelDlg& window)
    {
        CVelLoginDlg* found = nullptr;
        WaitUntil([&] {
            found = window.findChild<CVelLoginDlg*>();
            return found && found->isVisible();
        });
        return found;
    }
};

// An order answered 401 was refused: it is reported so and never sent
// again, and a login over the window carries on where the user was.
TEST_F(EndToEndSession, AnOrderAfterTheTokenExpiredAsksForALoginAndCarriesOn)
{
    auto window = LogInAndOpen();
    GoTo(*window, Trade);
    TypeInto(Control(*window, Trade, IDC_TRADE_CODE), "sh600000");
    TypeInto(Control(*window, Trade, IDC_TRADE_PRICE), "1.00");
    TypeInto(Control(*window, Trade, IDC_TRADE_QTY), "100");
    const std::string oldToken = Ini(kSession, "Token");
    ASSERT_TRUE(TokenExpired());

    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    CVelLoginDlg* login = OpenRelogin(*window);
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
    CVelLoginDlg* login = OpenRelogin(*window);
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
