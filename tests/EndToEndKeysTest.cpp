// The built terminal under a window manager against the real velmora-sim,
// driven by the keyboard alone, as a trader works: find 浦发银行 by its
// initials, open its chart, open the ticket, take all of 可买, send it, and
// find the order in 复盘.
#include "EndToEndWait.h"
#include "TerminalProcess.h"

#include "api/BuyCapacity.h"
#include "api/CounterApi.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsTheme.h"
#include "support/TempDir.h"
#include "support/x11/XScreenProbe.h"

#include <QProcess>

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kReturn = 0xff0d;
constexpr std::uint32_t kF12 = 0xffc9;
constexpr std::uint32_t kAlt = 0xffe9;
constexpr std::uint32_t kControl = 0xffe3;

// The main window's client area is 1240 x 746 at its start size, and the
// pages start at (280, 96) in it; it shows the dark theme.
struct PageRect {
    int x;
    int y;
    int width;
    int height;
};

// Whether the screen shows something drawn in the rectangle of the page:
// pixels other than the one at its top left corner, which is background.
bool Inked(XScreenProbe& screen, std::uint32_t window, PageRect rect)
{
    const std::vector<std::uint32_t> pixels = screen.Pixels(window, 280 + rect.x, 96 + rect.y, rect.width, rect.height);
    if (pixels.empty())
        return false;
    int inked = 0;
    for (std::uint32_t pixel : pixels)
        inked += pixel != pixels.front();
    return inked > 20;
}

// The section the window shows, as it keeps it in the INI file.
bool Shows(const std::string& iniPath, int section)
{
    return ReadFileBytes(iniPath).find("LastSection=" + std::to_string(section) + "\n") != std::string::npos;
}

TEST(EndToEndKeys, FindBuyAllAndSeeTheOrderByKeysAlone)
{
    TempDir home;
    SimProcess sim(VELMORA_SIM_PATH);
    sim.SetDemoAccount("demo", "secret");
    ASSERT_TRUE(sim.Start()) << sim.LastError();

    // A copy of the program, so its INI file is the one prepared beside it:
    // the account remembered, the simulator's addresses, 持仓 shown first,
    // a page without a field that takes text.
    const std::string bin = home.File("velmora");
    std::filesystem::copy_file(VELMORA_BIN, bin);
    const std::string iniPath = home.File("VelmoraStockAgent.ini");
    WriteFileBytes(iniPath, "[VelmoraStockAgent]\nRememberUser=demo\nEngineHost=127.0.0.1\nQuotePort="
                                + std::to_string(sim.EnginePort()) + "\nApiBase=" + sim.CounterBase()
                                + "\n[VelmoraStockAgentApp]\nLastSection=2\n");

    XScreenProbe screen;
    ASSERT_TRUE(screen.Connected());
    ASSERT_TRUE(screen.HasWindowManager());
    QProcess terminal;
    StartTerminal(terminal, home, bin, {}, "xcb");
    const int pid = static_cast<int>(terminal.processId());
    std::vector<std::uint32_t> windows;
    ASSERT_TRUE(WaitUntil([&] {
        windows = screen.WindowsOf(pid);
        return windows.size() == 1 && screen.InputFocus() == windows[0];
    }));
    const std::uint32_t login = windows[0];
    // The focus starts in the password field.
    screen.Type("secret");
    screen.Key(kReturn);
    ASSERT_TRUE(WaitUntil([&] {
        windows = screen.WindowsOf(pid);
        return windows.size() == 1 && windows[0] != login && screen.InputFocus() == windows[0];
    }));
    const std::uint32_t main = windows[0];
    // The securities list, which the search needs for initials, is in once
    // the terminal has kept it.
    ASSERT_TRUE(WaitUntil([&] {
        return std::filesystem::exists(home.File("cache/VelmoraStockAgent/securities.json"));
    }));

    // A letter outside any field opens the search, which takes the rest.
    screen.Key('p');
    std::uint32_t search = 0;
    ASSERT_TRUE(WaitUntil([&] {
        windows = screen.WindowsOf(pid);
        search = windows.size() == 2 ? (windows[0] == main ? windows[1] : windows[0]) : 0;
        return search != 0 && screen.InputFocus() == search;
    }));
    screen.Type("fyh");
    screen.Key(kReturn);
    ASSERT_TRUE(WaitUntil([&] { return Shows(iniPath, 3) && screen.WindowsOf(pid).size() == 1; }));

    // F12 opens 交易 with the code as 买入; once its book (the line under the
    // code) and the account's money (可买) are on the screen, Alt+Q takes
    // all of 可买 and Enter sends the order.
    screen.Key(kF12);
    ASSERT_TRUE(WaitUntil([&] { return Shows(iniPath, 1); }));
    // The page is on the screen once 提交委托 shows in its primary colour;
    // until then the chart's page is, with its own drawing in those places.
    KsTheme::SetDark(true);
    const std::uint32_t primary = KsTheme::Palette().PrimaryBackground.rgb() & 0xFFFFFF;
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::uint32_t> submit = screen.Pixels(main, 280 + 20, 96 + 244, 1, 1);
        return !submit.empty() && submit.front() == primary;
    }));
    ASSERT_TRUE(WaitUntil([&] {
        return Inked(screen, main, {16, 44, 212, 20}) && Inked(screen, main, {240, 530, 220, 20});
    }));
    screen.Chord(kAlt, 'q');
    screen.Key(kReturn);
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(sim, "/api/order.php") == 1; }));

    // Ctrl+5: 复盘, whose table holds the order in its first row and nothing
    // in its second (where 交易 has a field and its label).
    screen.Chord(kControl, '5');
    ASSERT_TRUE(WaitUntil([&] { return Shows(iniPath, 4); }));
    ASSERT_TRUE(WaitUntil([&] {
        return Inked(screen, main, {12, 72, 600, 14}) && !Inked(screen, main, {12, 100, 600, 12});
    }));

    // The order as the counter has it: 浦发银行, bought, all that the cash
    // paid for at its limit.
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(sim.CounterBase());
    const CounterApi::CounterReply reply = CounterApi::Login(session, "demo", "secret");
    ASSERT_EQ(reply.kind, CounterApi::CounterReply::Accepted) << reply.message;
    session.Account = "demo";
    session.Token = CounterApi::ReadToken(reply.body);
    const std::vector<CounterApi::OrderRecord> orders =
        CounterApi::ReadOrders(CounterApi::QueryOrders(session).body);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].code, "sh600000");
    EXPECT_FALSE(orders[0].IsSell());
    EXPECT_FALSE(orders[0].IsMarket());
    EXPECT_EQ(orders[0].qty,
              std::to_string(BuyCapacity::MaxQuantity("sh600000", BuyCapacity::PriceMills(orders[0].price),
                                                      BuyCapacity::Cents(1000000))));

    screen.AskToClose(main);
    ASSERT_TRUE(terminal.waitForFinished(15000));
    EXPECT_EQ(terminal.exitCode(), 0);
}

} // namespace
