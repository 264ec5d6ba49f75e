// The session ending and changing as a user meets it, on a real X display
// under openbox with a notification area, against a real velmora-sim: the
// login dialog opens over the window, where the window manager gives it
// the keyboard and the user's own keys log in again, and the window carries
// on; 退出登录 opens nothing and leaves guest mode. What the windows hold
// besides is left to the offscreen flows of EndToEndSessionTest.
#include "TrayFlow.h"

#include "PageHostWindow.h" // PrintTo for QString

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "support/x11/TrayScreen.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <string>
#include <vector>

namespace {

const char* const kSession = IniKeys::kSessionSection;
const char* const kSecond = "second";
const char* const kSecondPassword = "second-pass-2";
constexpr std::uint32_t kShiftKey = 0xffe1;
constexpr std::uint32_t kControlKey = 0xffe3;
constexpr std::uint32_t kTabKey = 0xff09;
constexpr std::uint32_t kReturnKey = 0xff0d;

class EndToEndTraySession;

// One way the session ends or changes, and what the window shows after.
struct SessionCase {
    const char* name;
    std::vector<std::string> simArguments;
    // Before the window opens; may be null.
    void (EndToEndTraySession::*prepare)();
    // What ends or changes the session, with the window open and logged in.
    void (EndToEndTraySession::*begin)(CVelDlg& window);
    void (EndToEndTraySession::*then)(CVelDlg& window);
    // Logged in at the end as this account, typed over the demo account
    // the dialog opens with (null: the demo account), with this password
    // (null: the demo account's); or, when guest, no dialog and guest mode.
    const char* user;
    const char* password;
    bool guest;
};

void PrintTo(const SessionCase& c, std::ostream* out)
{
    *out << c.name;
}

std::uint32_t NativeId(const QWidget& widget)
{
    return static_cast<std::uint32_t>(widget.windowHandle()->winId());
}

QRect AsRect(const XScreenProbe::Rect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

class EndToEndTraySession : public TrayFlow, public ::testing::WithParamInterface<SessionCase> {
public:
    EndToEndTraySession()
    {
        for (const std::string& argument : GetParam().simArguments)
            m_sim.AddArgument(argument);
    }

    // The order is the first counter request after the token expired: the
    // window opens on 交易, whose account request goes out at once, within
    // the token's three seconds, and the order watch, which would ask every
    // 3 s, is off.
    void OpenOnTradeWithoutTheWatch()
    {
        ConfigStore::Instance().SetBool(IniKeys::kOrderNotices, false);
        ConfigStore::Instance().SetInt(IniKeys::kLastSection, Trade);
    }

    void OrderAfterTheTokenExpired(CVelDlg& window)
    {
        ASSERT_EQ(window.CurrentSection(), Trade);
        const std::string funds = " GET /api/account.php user=" + m_sim.DemoUser() + " 200";
        ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, funds) >= 1; }));
        TypeInto(Control(window, Trade, IDC_TRADE_CODE), "sh600000");
        TypeInto(Control(window, Trade, IDC_TRADE_PRICE), "1.00");
        TypeInto(Control(window, Trade, IDC_TRADE_QTY), "100");
        ASSERT_TRUE(TokenExpired());
        Click(Control(window, Trade, IDC_TRADE_SUBMIT));
    }

    void OrderRefusedAndNotSentAgain(CVelDlg& window)
    {
        EXPECT_EQ(window.CurrentSection(), Trade);
        EXPECT_EQ(LabelText(Control<QLabel>(window, Trade, IDC_TRADE_RESULT)), Utf8("委托未提交：登录已失效"));
        const std::string funds = " GET /api/account.php user=" + m_sim.DemoUser() + " 200";
        EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, funds) >= 2; })) << "the page asked again";
        const std::string orders = "counter POST /api/order.php user=" + m_sim.DemoUser();
        EXPECT_EQ(SimLogLines(m_sim, orders + " 401"), 1);
        EXPECT_EQ(SimLogLines(m_sim, orders), 1) << "sent again";
    }

    // In the tray the order watch's next poll meets the ended session.
    void LoginElsewhereWhileInTheTray(CVelDlg& window)
    {
        HideToTray(window);
        ASSERT_FALSE(SimToken(m_sim.DemoUser(), m_sim.DemoPassword()).empty());
    }

    void WindowStaysAndTheWatchCarriesOn(CVelDlg& window)
    {
        const std::string polls = "GET /api/orders.php user=" + m_sim.DemoUser() + " 200";
        const int before = SimLogLines(m_sim, polls);
        ASSERT_TRUE(TrayScreen::Settled(m_screen, window, kWaitMs));
        EXPECT_TRUE(m_screen.Viewable(NativeId(window))) << "hidden again";
        EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, polls) > before; })) << "the watch stopped";
    }

    void SwitchInTheSettings(CVelDlg& window)
    {
        ASSERT_TRUE(SimMarketBuy(kSecond, SimToken(kSecond, kSecondPassword), "sz000001"));
        GoTo(window, Settings);
        Click(Control(window, Settings, IDC_SETTINGS_SWITCH_ACCOUNT));
    }

    void SecondAccountsBooks(CVelDlg& window)
    {
        GoTo(window, Position);
        KsGridCtrl* positions = Grid(window, Position, IDC_POSITION_GRID);
        ASSERT_NE(positions, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return RowWith(*positions, 0, "sz000001") >= 0; }));
        GoTo(window, Review);
        KsGridCtrl* orders = Grid(window, Review, IDC_REVIEW_GRID);
        ASSERT_NE(orders, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return orders->RowCount() == 1 && orders->CellText(0, 1) == "sz000001"; }));
        EXPECT_EQ(orders->CellText(0, 7), Utf8("已成"));
    }

    void LogOutInTheSettings(CVelDlg& window)
    {
        GoTo(window, Settings);
        Click(Control(window, Settings, IDC_SETTINGS_LOG_OUT));
    }

    void GuestModeAndNoDialog(CVelDlg& window)
    {
        ASSERT_TRUE(TrayScreen::Settled(m_screen, window, kWaitMs));
        EXPECT_TRUE(m_screen.Viewable(NativeId(window)));
        EXPECT_EQ(window.findChild<CVelLoginDlg*>(), nullptr);
        GoTo(window, Position);
        EXPECT_EQ(LabelText(Control<QLabel>(window, Position, IDC_POSITION_SUMMARY)),
                  Utf8("离线体验模式：未登录柜台，无资金与持仓数据"));
    }

protected:
    // The dialog over the window, as the server shows it: on top of the
    // window and inside its frame, with the keyboard, which the user then
    // types the login into.
    void LogInByKeys(CVelDlg& window, CVelLoginDlg& login, const SessionCase& c)
    {
        EXPECT_TRUE(TrayScreen::Shows(m_screen, window, true, kWaitMs));
        ASSERT_TRUE(TrayScreen::Shows(m_screen, login, true, kWaitMs));
        EXPECT_TRUE(m_screen.StackedAbove(NativeId(login), NativeId(window)));
        EXPECT_TRUE(AsRect(m_screen.OuterRect(NativeId(window))).contains(AsRect(m_screen.OuterRect(NativeId(login)))));
        ASSERT_TRUE(WaitUntil([&] { return m_screen.InputFocus() == NativeId(login) && login.isActiveWindow(); }))
            << "no keyboard";

        // The account the dialog opens with is filled in, and the password
        // field has the focus.
        EXPECT_EQ(login.Item<QLineEdit>(IDC_LOGIN_ACCOUNT)->text(), QString::fromStdString(m_sim.DemoUser()));
        EXPECT_TRUE(login.Item<QLineEdit>(IDC_LOGIN_PASSWORD)->hasFocus());
        // Keys only: openbox takes each click on a window first and passes
        // it on, and keys typed meanwhile would overtake it.
        if (c.user) {
            m_screen.Chord(kShiftKey, kTabKey);
            m_screen.Chord(kControlKey, 'a');
            m_screen.Type(c.user);
            m_screen.Key(kTabKey);
        }
        m_screen.Type(c.password ? c.password : m_sim.DemoPassword());
        m_screen.Key(kReturnKey);
    }
};

TEST_P(EndToEndTraySession, TheUserCarriesOnInTheSameWindow)
{
    const SessionCase& c = GetParam();
    if (c.prepare)
        (this->*c.prepare)();
    auto window = LogInAndOpen();
    const std::string firstToken = Ini(kSession, "Token");
    (this->*c.begin)(*window);

    if (!c.guest) {
        CVelLoginDlg* login = LoginOverWindow(*window);
        ASSERT_NE(login, nullptr);
        const QPointer<CVelLoginDlg> open(login);
        LogInByKeys(*window, *login, c);
        ASSERT_TRUE(WaitUntil([&] { return !open; })) << "still asks for a login";
        EXPECT_TRUE(WaitUntil([&] { return window->isActiveWindow(); })) << "the window has not the keyboard back";
    }
    (this->*c.then)(*window);

    EXPECT_EQ(Ini(kSession, "Account"), c.guest ? IniKeys::kGuestAccount : (c.user ? c.user : m_sim.DemoUser()));
    EXPECT_EQ(Ini(kSession, "Guest"), c.guest ? "1" : "0");
    if (c.guest)
        EXPECT_EQ(Ini(kSession, "Token"), "");
    else
        EXPECT_NE(Ini(kSession, "Token"), firstToken);
    EXPECT_EQ(SessionRecord::Instance().HasCounterLogin(), !c.guest);
}

using S = EndToEndTraySession;
const SessionCase kCases[] = {
    {"AnOrderAfterTheTokenExpired", {"--token-ttl", "3"}, &S::OpenOnTradeWithoutTheWatch,
     &S::OrderAfterTheTokenExpired, &S::OrderRefusedAndNotSentAgain, nullptr, nullptr, false},
    {"ALoginElsewhereWhileInTheTray", {}, nullptr, &S::LoginElsewhereWhileInTheTray,
     &S::WindowStaysAndTheWatchCarriesOn, nullptr, nullptr, false},
    {"SwitchingToASecondAccount", {"--demo-account", std::string(kSecond) + ":" + kSecondPassword}, nullptr,
     &S::SwitchInTheSettings, &S::SecondAccountsBooks, kSecond, kSecondPassword, false},
    {"LoggingOut", {}, nullptr, &S::LogOutInTheSettings, &S::GuestModeAndNoDialog, nullptr, nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(Flows, EndToEndTraySession, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

} // namespace
