// The terminal's windows, in this process, against a real velmora-sim:
// each case is one thing a user does from the login to the exit.
#include "TerminalFlow.h"

#include "PageHostWindow.h" // PrintTo for QString
#include "PopupMenuChoice.h"

#include "api/EngineApi.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsCardPanel.h"
#include "ui/kit/KsChart.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsTheme.h"
#include "ui/kit/KsTopNav.h"
#include "ui/platform/VelEvents.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelIndexStrip.h"
#include "ui/windows/VelLoginDlg.h"
#include "ui/windows/VelTrayIcon.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

// Drives the login dialog, the main window and its pages inside the test process, and checks what
// the widgets show against the INI file, the session record and the simulator's request log. Each
// case first gets through the login dialog, with the demo password or as a guest, and only then
// opens the main window, which takes its account from that login. Answers arrive while the event
// loop runs, so whatever depends on the network is awaited with WaitUntil, while effects of a
// click that need no answer are checked at once.
const char* const kSession = IniKeys::kSessionSection;

// Every watchlist row has a price.
bool AllRowsQuoted(const KsGridCtrl& grid)
{
    // Column 2 holds the price and stays empty until a quote has arrived, so one unquoted row is
    // enough to answer no.
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (grid.CellText(row, 2).isEmpty())
            return false;
    }
    // An empty grid does not count as quoted; otherwise a wait on this function could end before
    // the watchlist has any rows.
    return grid.RowCount() > 0;
}

// The engine's own previous close for code, asked and read without the
// terminal's network layer.
double EnginePreClose(const SimProcess& sim, const std::string& code)
{
    httplib::Client engine("127.0.0.1", sim.EnginePort());
    const httplib::Result reply = engine.Get("/api/quote?codes=" + code);
    // A failed connection gives an empty result, which must be tested before the status is read.
    // The -1 becomes "-1.00" in the caller's comparison, so a failure shows up as a mismatch with
    // the grid.
    if (!reply || reply->status != 200)
        return -1;
    // One code was asked for, so the first item is the answer. at() throws when a key or the item
    // is absent, which fails the test rather than comparing a made-up number.
    return nlohmann::json::parse(reply->body).at("items").at(0).at("pre_close").get<double>();
}

} // namespace

class EndToEndTerminal : public TerminalFlow {
protected:
    // The login dialog left in guest mode.
    void EnterAsGuest()
    {
        // An ASSERT in a helper ends only the helper, not the test that called it: a failed guest
        // login is recorded, and the calling case still goes on.
        auto login = OpenLogin();
        Click(login->Item<QPushButton>(IDC_LOGIN_GUEST));
        ASSERT_EQ(login->result(), QDialog::Accepted);
    }

    static bool EngineOnline(const CVelDlg& window)
    {
        // Both the status model and the indicator in the navigation bar must agree, so a wait on
        // this also covers the window having passed the poll's result on to the bar.
        return window.EngineStatus().Online() && window.Nav()->EngineConnected();
    }

    // Without a notification area on this platform, stands in for the icon:
    // posts the right-click notification the icon sends, then picks the
    // entry text with a real click once the menu has popped up (from a timer,
    // since the menu runs its own loop).
    static void ChooseFromTrayMenu(CVelDlg& window, const char* text)
    {
        // The chooser has to be armed before the notification goes out: once the menu is up it
        // runs its own loop. The choice takes effect later, so callers wait for its result instead
        // of checking straight away.
        ChooseFromNextPopupMenu(&window, Utf8(text));
        VelEvent::Post(&window, WM_TRAY_NOTIFY, 0, CVelTrayIcon::kContextMenu);
    }
};

// One dialog takes a refused login and then a good one; the session it leaves opens the window,
// whose watchlist must fill, keep updating and accept a new code.
TEST_F(EndToEndTerminal, WrongPasswordThenRightOpensALiveWatchlist)
{
    auto login = OpenLogin();
    LogIn(*login, "not-the-password");
    // Read without a wait, so this relies on LogIn returning only after the attempt has been
    // answered.
    EXPECT_EQ(LabelText(login->Item<QLabel>(IDC_LOGIN_STATUS)), Utf8("登录失败：账号或密码错误"));
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(SessionRecord::Instance().HasCounterLogin());

    LogIn(*login, m_sim.DemoPassword());
    ASSERT_EQ(login->result(), QDialog::Accepted) << LabelText(login->Item<QLabel>(IDC_LOGIN_STATUS)).toStdString();
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(SessionRecord::Instance().HasCounterLogin());
    EXPECT_EQ(Ini(kSession, "Account"), m_sim.DemoUser());
    EXPECT_EQ(Ini(kSession, "ApiBase"), m_sim.CounterBase());
    // The simulator logs a request once it has answered it.
    const std::string logins = "counter POST /api/login.php user=" + m_sim.DemoUser();
    // One refused and one accepted attempt make two. The searched text stops after the user name,
    // so it matches whatever status each was answered with.
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, logins) == 2; }));
    login.reset();

    auto window = OpenMainWindow();
    ASSERT_EQ(window->PageCount(), 6);
    EXPECT_EQ(window->CurrentSection(), Quote);
    KsGridCtrl* grid = Grid(*window, Quote, IDC_QUOTE_GRID);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->CellText(0, 0), "sh600000");

    // Quoted before the engine has seen more than the opening poll and two ticks.
    ASSERT_TRUE(WaitUntil([&] { return AllRowsQuoted(*grid); }));
    // The text ends before the status code, so polls answered with an error would count as well.
    // One opening poll plus two ticks gives the limit of 3.
    EXPECT_LE(SimLogLines(m_sim, "engine GET /api/status "), 3);
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Quote, IDC_QUOTE_STATUS)),
              Utf8("行情引擎在线 · 自选 3 支 · 已更新 3 支"));
    // Column 8 is the previous close, which stays put while the market moves; that is why a
    // separate, later request can be compared with the grid to the cent.
    EXPECT_EQ(grid->CellText(0, 8), QString::asprintf("%.2f", EnginePreClose(m_sim, "sh600000")));
    // The opening poll's answer may come after the quotes'.
    EXPECT_TRUE(WaitUntil([&] { return EngineOnline(*window); }));
    const QString account = window->LeftCard()->Section(1).hint;
    EXPECT_TRUE(account.startsWith(Utf8("账号：%1（已登录柜台）").arg(QString::fromStdString(m_sim.DemoUser()))))
        << account.toStdString();
    EXPECT_TRUE(account.contains(Utf8("引擎运行中 · "))) << account.toStdString();

    // The market moves, and the ticks keep bringing it in.
    const QString firstUpdate = grid->CellText(0, 13);
    const char* const quoteRequest = "engine GET /api/quote?codes=";
    const int quotesBefore = SimLogLines(m_sim, quoteRequest);
    // Both conditions are needed: the update time in column 13 must differ, and a quote request
    // must have been logged since the count was taken, which ties the change to fresh polling.
    EXPECT_TRUE(WaitUntil([&] {
        return grid->CellText(0, 13) != firstUpdate && SimLogLines(m_sim, quoteRequest) > quotesBefore;
    }));

    // The blanks around the code are deliberate: the row, the message and the stored list below
    // must all hold it trimmed.
    TypeInto(Control(*window, Quote, IDC_QUOTE_CODE), "  sz000001 ");
    Click(Control(*window, Quote, IDC_QUOTE_ADD));
    EXPECT_EQ(StatusMessage(*window), Utf8("已加入自选：sz000001（共 4 支）"));
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->CellText(3, 0), "sz000001");
    EXPECT_TRUE(WaitUntil([&] { return !grid->CellText(3, 2).isEmpty(); }));
    EXPECT_EQ(Ini(kSession, "WatchCodes"), "sh600000,sz300905,sh688981,sz000001");
    // %2C is an encoded comma: the four watchlist codes come first, then the strip's three. Asking
    // for two such requests shows that the new code has joined the regular polling and was not
    // quoted just once.
    EXPECT_TRUE(WaitUntil([&] {
        return SimLogLines(m_sim, "GET /api/quote?codes=sh600000%2Csz300905%2Csh688981%2Csz000001%2Csh000001%2Csz399001"
                                  "%2Csz399006 200")
               >= 2;
    }));
}

// Follows one order through the pages: bought on the trade page, then found among the positions
// and the orders, and finally offered for sale, which the counter must refuse.
TEST_F(EndToEndTerminal, ALimitBuyFillsShowsUpAndCannotBeSoldTheSameDay)
{
    auto login = OpenLogin();
    LogIn(*login, m_sim.DemoPassword());
    ASSERT_EQ(login->result(), QDialog::Accepted);
    login.reset();
    auto window = OpenMainWindow();
    KsGridCtrl* quotes = Grid(*window, Quote, IDC_QUOTE_GRID);
    ASSERT_NE(quotes, nullptr);
    // The limit below is worked out from the previous close in the grid, so the quotes must be
    // there first.
    ASSERT_TRUE(WaitUntil([&] { return AllRowsQuoted(*quotes); }));

    // A limit at the top of the day's band crosses the ask and fills at once.
    const long preCloseCents = std::lround(quotes->CellText(0, 8).toDouble() * 100);
    // Whole cents keep the limit from rounding up past the band: a previous close of 10.03 is 1003
    // cents, 1003 * 110 / 100 is 1103 after the division drops the remainder, and the limit is
    // "11.03". Rounding to cents first matters because 10.03 * 100 may fall just short of 1003 as
    // a double.
    const QString limit = QString::asprintf("%.2f", static_cast<double>(preCloseCents * 110 / 100) / 100.0);

    GoTo(*window, Trade);
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_ACCOUNT)),
              Utf8("当前账号：%1（委托经 Web 柜台撮合）").arg(QString::fromStdString(m_sim.DemoUser())));
    TypeInto(Control(*window, Trade, IDC_TRADE_CODE), "sh600000");
    TypeInto(Control(*window, Trade, IDC_TRADE_PRICE), limit);
    TypeInto(Control(*window, Trade, IDC_TRADE_QTY), "100");
    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    // Any text other than the submitting notice counts as an answer, a rejection included. It
    // works for the second order only because the click replaces the first order's result with
    // that notice before the wait begins.
    const auto answered = [&] {
        return LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)) != Utf8("正在提交委托...");
    };
    ASSERT_TRUE(WaitUntil(answered));
    const QString accepted = LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT));
    // The order number between the two parts is not known beforehand, so only the start and the
    // end of the text are compared.
    EXPECT_TRUE(accepted.startsWith(Utf8("委托已受理\r\n委托编号："))) << accepted.toStdString();
    EXPECT_TRUE(accepted.endsWith(Utf8("\r\n买入 sh600000  限价  100 股  @ %1\r\n柜台消息：委托已成交").arg(limit)))
        << accepted.toStdString();
    EXPECT_EQ(StatusMessage(*window), Utf8("委托已提交柜台"));

    GoTo(*window, Position);
    KsGridCtrl* positions = Grid(*window, Position, IDC_POSITION_GRID);
    ASSERT_NE(positions, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return RowWith(*positions, 0, "sh600000") >= 0; }));
    // Column 2 is the quantity held and column 3 the part that can be sold: 100 and 0, since
    // shares bought today are locked until the next trading day.
    const int held = RowWith(*positions, 0, "sh600000");
    EXPECT_EQ(positions->CellText(held, 2), "100");
    EXPECT_EQ(positions->CellText(held, 3), "0");
    EXPECT_TRUE(LabelText(Control<QLabel>(*window, Position, IDC_POSITION_SUMMARY)).startsWith(Utf8("总资产 ")));

    GoTo(*window, Review);
    KsGridCtrl* orders = Grid(*window, Review, IDC_REVIEW_GRID);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return orders->RowCount() == 1; }));
    EXPECT_EQ(orders->CellText(0, 1), "sh600000");
    EXPECT_EQ(orders->CellText(0, 2), Utf8("买入"));
    EXPECT_EQ(orders->CellText(0, 3), Utf8("限价"));
    EXPECT_EQ(orders->CellText(0, 4), limit);
    EXPECT_EQ(orders->CellText(0, 5), "100");
    EXPECT_EQ(orders->CellText(0, 7), Utf8("已成"));

    GoTo(*window, Trade);
    // A change of the engine's count of subscribed codes resets the status
    // bar to the section's name, and a busy machine may bring the window the
    // count of the codes asked for so far only now: the rejection is read
    // once the window has at least that count (pages may still add codes).
    const EngineApi::EngineReply status = EngineApi::RequestStatus(SessionRecord::Instance());
    // The body is parsed only after an answered request; with any other outcome there is no count
    // to wait for.
    ASSERT_EQ(status.kind, EngineApi::EngineReply::Answered) << status.error;
    const int subscribed = EngineApi::ReadStatus(status.body).sub_count;
    ASSERT_TRUE(WaitUntil([&] { return window->EngineStatus().SubCount() >= subscribed; }));
    auto* side = Control<QComboBox>(*window, Trade, IDC_TRADE_SIDE);
    ASSERT_NE(side, nullptr);
    // The side is changed with a real key press, so the combo box needs the focus first; one step
    // down from 买入 is 卖出.
    side->setFocus();
    QTest::keyClick(side, Qt::Key_Down);
    ASSERT_EQ(side->currentText(), Utf8("卖出"));
    // Code, price and quantity are still those of the buy, so this offers the same 100 shares for
    // sale.
    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    ASSERT_TRUE(WaitUntil(answered));
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)),
              Utf8("委托被拒绝：可用股份不足：当日买入的股份下一交易日才能卖出（可用 0 股）"));
    EXPECT_EQ(StatusMessage(*window), Utf8("委托被柜台拒绝"));
    const std::string orderPosts = "counter POST /api/order.php user=" + m_sim.DemoUser() + " 200";
    // The refused sale is also answered with status 200, its refusal being in the reply's content,
    // so the buy and the sale make two.
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, orderPosts) == 2; }));
}

TEST_F(EndToEndTerminal, GuestModeShowsTheGuestTextsAndStillQuotes)
{
    EnterAsGuest();
    EXPECT_EQ(SessionRecord::Instance().Account, "guest");
    EXPECT_EQ(Ini(kSession, "Guest"), "1");
    auto window = OpenMainWindow();
    KsGridCtrl* quotes = Grid(*window, Quote, IDC_QUOTE_GRID);
    ASSERT_NE(quotes, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return AllRowsQuoted(*quotes); }));
    EXPECT_TRUE(window->LeftCard()->Section(1).hint.startsWith(Utf8("账号：离线体验（未登录柜台）\n")));

    struct Case {
        Section section;
        int id;
        const char* text;
    };
    // Each text is read as soon as its section is shown, without a wait: the pages must set it
    // themselves and not depend on a reply.
    const Case cases[] = {
        {Trade, IDC_TRADE_ACCOUNT, "离线体验模式：仅可浏览行情，下单需先登录柜台账号"},
        {Position, IDC_POSITION_SUMMARY, "离线体验模式：未登录柜台，无资金与持仓数据"},
        {Review, IDC_REVIEW_SUMMARY, "离线体验模式：未登录柜台，无委托记录"},
        {Settings, IDC_SETTINGS_ACCOUNT, "当前账号：离线体验（未登录柜台）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GoTo(*window, c.section);
        EXPECT_EQ(LabelText(Control<QLabel>(*window, c.section, c.id)), Utf8(c.text));
    }

    GoTo(*window, Trade);
    Click(Control(*window, Trade, IDC_TRADE_SUBMIT));
    EXPECT_EQ(LabelText(Control<QLabel>(*window, Trade, IDC_TRADE_RESULT)),
              Utf8("离线体验模式不可下单。\r\n请在“设置”中登录柜台账号后再交易。"));
    // Checked after every counter page has been opened and an order submitted, so it covers the
    // whole guest session up to here: the order was refused in the terminal and never sent.
    EXPECT_EQ(SimLogLines(m_sim, " counter "), 0);

    GoTo(*window, Quote);
    const QString before = quotes->CellText(0, 13);
    EXPECT_TRUE(WaitUntil([&] { return quotes->CellText(0, 13) != before; }));
}

// In guest mode too, the status bar's strip shows the three indices at
// about their real levels and keeps them moving on every section; a click
// on one opens its daily chart on 合约.
TEST_F(EndToEndTerminal, TheIndexStripShowsTheThreeIndicesAndOpensTheirCharts)
{
    EnterAsGuest();
    auto window = OpenMainWindow();
    CVelIndexStrip* strip = window->IndexStrip();
    ASSERT_TRUE(strip->isVisible());
    // A reference, not a copy: the checks below read the strip's current entries through it each
    // time, and a copy would keep the first values for good.
    const VelIndexStripView& view = strip->View();
    const auto allKnown = [&] {
        return std::all_of(view.entries.begin(), view.entries.end(),
                           [](const VelIndexStripView::Slot& s) { return s.level != Utf8("--"); });
    };
    // Until its first quote a slot shows "--", which would read as 0 in the numeric check below.
    ASSERT_TRUE(WaitUntil(allKnown));
    const struct {
        const char* name;
        double level;
    } indices[] = {{"上证", 3300}, {"深证", 10500}, {"创业", 2100}};
    // The sign is required: "+0.53%" matches and "0.53%" does not.
    const QRegularExpression percent(QStringLiteral("^[+-]\\d+\\.\\d\\d%$"));
    for (int i = 0; i < VelIndexCodes::kCount; ++i) {
        SCOPED_TRACE(indices[i].name);
        EXPECT_EQ(view.entries[i].name, Utf8(indices[i].name));
        // A fifth either way leaves room for the simulated walk: for 3300 the level may lie
        // between 2640 and 3960.
        EXPECT_NEAR(view.entries[i].level.toDouble(), indices[i].level, indices[i].level * 0.2);
        EXPECT_TRUE(percent.match(view.entries[i].percent).hasMatch()) << view.entries[i].percent.toStdString();
    }

    GoTo(*window, Review);
    const QString before = view.entries[0].level + view.entries[1].level + view.entries[2].level;
    // The three levels are joined into one string, so a move of any one of them is enough.
    EXPECT_TRUE(WaitUntil([&] { return view.entries[0].level + view.entries[1].level + view.entries[2].level != before; }))
        << "the indices move while another section is shown";

    // Slot 2 is the third index, sz399006. The section and the code field change with the click
    // itself; the chart's bars have to be waited for.
    QTest::mouseClick(strip, Qt::LeftButton, {}, VelIndexStripPainter::SlotRect(strip->rect(), 2).center());
    EXPECT_EQ(window->CurrentSection(), Contract);
    EXPECT_EQ(Control<QLineEdit>(*window, Contract, IDC_CONTRACT_CODE)->text(), Utf8("sz399006"));
    auto* chart = Control<KsChart>(*window, Contract, IDC_CONTRACT_CHART);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return chart->Series().Size() > 100; }));
    EXPECT_GT(SimLogLines(m_sim, "engine GET /api/kline?code=sz399006&period=4"), 0);
}

// The outage must show in the navigation bar, the card, the status bar and the quote page, and
// clear again after the restart without any action by the user.
TEST_F(EndToEndTerminal, TheSimulatorGoesAwayAndComesBackOnTheSamePorts)
{
    EnterAsGuest();
    auto window = OpenMainWindow();
    KsGridCtrl* quotes = Grid(*window, Quote, IDC_QUOTE_GRID);
    ASSERT_NE(quotes, nullptr);
    // Starts from a known good state, so that the texts checked after the stop can only come from
    // the outage.
    ASSERT_TRUE(WaitUntil([&] { return AllRowsQuoted(*quotes) && EngineOnline(*window); }));
    auto* quoteStatus = Control<QLabel>(*window, Quote, IDC_QUOTE_STATUS);

    ASSERT_EQ(m_sim.Stop(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !EngineOnline(*window); }));
    EXPECT_EQ(QString::fromStdString(window->EngineStatus().Text()), Utf8("行情引擎未连接"));
    EXPECT_TRUE(window->LeftCard()->Section(1).hint.endsWith(Utf8("行情引擎未连接")));
    EXPECT_EQ(StatusMessage(*window), Utf8("行情引擎未连接"));
    // The quote page has its own wording and learns of the outage from its own request, so it is
    // awaited separately from the status poll.
    EXPECT_TRUE(WaitUntil([&] { return LabelText(quoteStatus) == Utf8("行情引擎未连接（KseServiceHost 服务未运行）"); }));
    // The last known prices stay in the grid while the engine is away; only the status texts tell
    // that they are no longer updated.
    EXPECT_FALSE(quotes->CellText(0, 2).isEmpty());

    // Away from the watchlist only the index strip's three codes are quoted,
    // so the restarted engine counts at most those; the status line keeps
    // the text of the poll that found it running.
    GoTo(*window, Contract);
    ASSERT_TRUE(m_sim.Restart()) << m_sim.LastError();
    ASSERT_TRUE(WaitUntil([&] { return EngineOnline(*window); }));
    const QString online = QString::fromStdString(window->EngineStatus().Text());
    // Anchored at both ends, so nothing may follow the count, and a count above 3 would fail.
    EXPECT_TRUE(QRegularExpression(Utf8("^引擎运行中 · HTTP 兜底 · 订阅 [0-3] 支$")).match(online).hasMatch())
        << online.toStdString();
    EXPECT_EQ(StatusMessage(*window), online);
    EXPECT_TRUE(window->LeftCard()->Section(1).hint.endsWith(online));

    GoTo(*window, Quote);
    EXPECT_TRUE(WaitUntil([&] { return LabelText(quoteStatus) == Utf8("行情引擎在线 · 自选 3 支 · 已更新 3 支"); }));
}

TEST_F(EndToEndTerminal, ANewEnginePortTakesEffectAtTheNextPoll)
{
    // A second simulator on ports of its own. It needs the status log switched on, since its polls
    // are counted below.
    SimProcess other(VELMORA_SIM_PATH);
    other.AddArgument("--log-status");
    ASSERT_TRUE(other.Start()) << other.LastError();
    EnterAsGuest();
    auto window = OpenMainWindow();
    ASSERT_TRUE(WaitUntil([&] { return EngineOnline(*window); }));

    GoTo(*window, Settings);
    EXPECT_EQ(Control<QLineEdit>(*window, Settings, IDC_SETTINGS_PORT)->text(), QString::number(m_sim.EnginePort()));
    TypeInto(Control(*window, Settings, IDC_SETTINGS_PORT), QString::number(other.EnginePort()));
    Click(Control(*window, Settings, IDC_SETTINGS_SAVE));
    EXPECT_EQ(StatusMessage(*window), Utf8("设置已保存"));
    EXPECT_EQ(Ini(kSession, "QuotePort"), std::to_string(other.EnginePort()));

    // Once the new engine has been polled, the old one hears nothing more.
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(other, "engine GET /api/status 200") >= 1; }));
    const int oldPolls = SimLogLines(m_sim, "engine GET /api/status ");
    // Two more polls of the new engine give the old one time to be asked again if the terminal
    // still did so; comparing the counts at once would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(other, "engine GET /api/status 200") >= 3; }));
    EXPECT_EQ(SimLogLines(m_sim, "engine GET /api/status "), oldPolls);

    GoTo(*window, Quote);
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(other, "engine GET /api/quote?codes=") >= 1; }));
    EXPECT_TRUE(EngineOnline(*window));
}

TEST_F(EndToEndTerminal, TheThemeSwitchesToLightAndBack)
{
    EnterAsGuest();
    auto window = OpenMainWindow();
    GoTo(*window, Settings);
    KsPageBase* page = window->Page(Settings);
    struct Case {
        int radio;
        bool dark;
        const char* stored;
    };
    // Dark comes last, so that both directions of the switch are exercised.
    for (const Case c : {Case{IDC_SETTINGS_LIGHT, false, "light"}, Case{IDC_SETTINGS_DARK, true, "dark"}}) {
        SCOPED_TRACE(c.stored);
        Click(Control(*window, Settings, c.radio));
        EXPECT_TRUE(Control<QRadioButton>(*window, Settings, c.radio)->isChecked());
        Click(Control(*window, Settings, IDC_SETTINGS_SAVE));
        // Checked right after the click: saving applies and stores the theme before it returns.
        EXPECT_EQ(KsTheme::IsDark(), c.dark);
        EXPECT_EQ(Ini(IniKeys::kAppSection, "UiTheme"), c.stored);
        EXPECT_EQ(StatusMessage(*window), Utf8("设置已保存"));
        const KsPalette& palette = c.dark ? KsPalette::Dark() : KsPalette::Light();
        const QImage shot = page->grab().toImage();
        // Four pixels in from the bottom right corner lies in the page's empty margin, where only
        // the background is painted. A control placed there would break this check, as would one
        // at the top centre of the window for the header check below.
        EXPECT_EQ(shot.pixelColor(shot.width() - 4, shot.height() - 4), palette.Background);
        const QImage whole = window->grab().toImage();
        EXPECT_EQ(whole.pixelColor(whole.width() / 2, 8), palette.HeaderBackground);
    }
}

TEST_F(EndToEndTerminal, TheTrayMenuHidesRestoresAndQuits)
{
    EnterAsGuest();
    auto window = OpenMainWindow();

    ChooseFromTrayMenu(*window, "隐藏到托盘");
    ASSERT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
    // Hidden, the window still ticks: the engine keeps being polled.
    const int polls = SimLogLines(m_sim, "engine GET /api/status ");
    // Two more polls, because a single one could have been under way already when the window was
    // hidden.
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, "engine GET /api/status ") >= polls + 2; }));
    EXPECT_FALSE(window->isVisible());

    // A left click on the icon restores the window directly, without the menu.
    VelEvent::Post(window.get(), WM_TRAY_NOTIFY, 0, CVelTrayIcon::kLeftButtonUp);
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible() && !window->isMinimized(); }));

    ChooseFromTrayMenu(*window, "隐藏到托盘");
    ASSERT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
    ChooseFromTrayMenu(*window, "打开主窗口");
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));

    // 退出 ends the main window's modal run, which is the end of the program.
    ChooseFromTrayMenu(*window, "退出");
    // A way out if the menu entry fails to end the run: exec() would otherwise block the test for
    // ever. After 20 seconds it returns -1, which is not Accepted, and the check below fails.
    QTimer::singleShot(20000, window.get(), [&] { window->done(-1); });
    // The menu request posted above is handled inside this call's event loop, which is why it and
    // the timer had to be set up beforehand.
    EXPECT_EQ(window->exec(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
}
