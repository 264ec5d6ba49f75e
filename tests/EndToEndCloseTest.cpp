// The built terminal on an X display of its own, ended by the user while one
// of its requests is held by a peer that does not answer: the program ends
// at once with status 0, and nothing is written after the close.
//
// Each row is one way of starting a request and one way of ending the
// program meanwhile; a new request or a new way to close is one more row.
#include "EndToEndWait.h"
#include "TerminalProcess.h"

#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "support/ClosedPort.h"
#include "support/HeldServer.h"
#include "support/TempDir.h"
#include "support/x11/XScreenProbe.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr std::uint32_t kReturn = 0xff0d;
constexpr std::uint32_t kEscape = 0xff1b;

// What the user does on the window the terminal shows first, in the
// program of process `pid`.
using Action = void (*)(XScreenProbe& screen, std::uint32_t window, int pid);

// The account comes remembered in the INI file, so the focus starts in
// the password field.
void LogIn(XScreenProbe& screen, std::uint32_t, int)
{
    screen.Type("secret");
    screen.Key(kReturn);
}

// For a request the window sends by itself.
void Wait(XScreenProbe&, std::uint32_t, int) {}

// On 合约, where the window opens (LastSection), 查询 asks for the daily
// bars of the code in the field. The main window is 1240 x 746 and the
// page starts at (280, 96); the button lies at (318, 8, 64, 26) on it.
// A point of the main window: (x, y) on its current page.
XScreenProbe::Point OnPage(XScreenProbe& screen, std::uint32_t window, int x, int y)
{
    const XScreenProbe::Point centre = screen.Centre(window);
    return {centre.x - 620 + 280 + x, centre.y - 373 + 96 + y};
}

void QueryKLine(XScreenProbe& screen, std::uint32_t window, int)
{
    screen.Click(OnPage(screen, window, 318 + 32, 8 + 13), 1);
}

// Logs in; the main window then opens on 交易 (LastSection), where
// 提交委托 (16, 230, 88, 28 on the page) sends the form as it stands.
void LogInAndOrder(XScreenProbe& screen, std::uint32_t dialog, int pid)
{
    LogIn(screen, dialog, pid);
    std::vector<std::uint32_t> windows;
    ASSERT_TRUE(WaitUntil([&] {
        windows = screen.WindowsOf(pid);
        return windows.size() == 1 && windows[0] != dialog && screen.Viewable(windows[0]);
    }));
    const XScreenProbe::Point submit = OnPage(screen, windows[0], 16 + 44, 230 + 14);
    screen.MovePointer(submit);
    screen.Click(submit, 1);
}

void PressEscape(XScreenProbe& screen, std::uint32_t, int)
{
    screen.Key(kEscape);
}

void CloseBox(XScreenProbe& screen, std::uint32_t window, int)
{
    screen.AskToClose(window);
}

// Which of the terminal's peers holds the request.
enum class Peer { Counter, Engine };

struct CloseCase {
    const char* name;
    QStringList args; // "--auto" opens the main window without the login
    Peer peer;
    HeldServer::Method method;
    const char* path; // the route whose reply is held
    Action start;     // sends the request
    Action close;     // ends the program while it is held
    // The request's time limit, when it is long enough to tell a program
    // that abandons the request from one that waits it out; else 0.
    int limitMs;
    // The section the main window opens on.
    int section;
};

const char* const kLogin = CounterApi::kLoginPath;
constexpr int kLoginLimit = CounterApi::kLoginTimeoutMs;

const char* const kOrder = CounterApi::kOrderPath;
constexpr int kTrade = 1;
constexpr int kHistory = 3;

const CloseCase kCases[] = {
    {"LoginEscape", {}, Peer::Counter, HeldServer::Method::Post, kLogin, LogIn, PressEscape, kLoginLimit, 0},
    {"LoginCloseBox", {}, Peer::Counter, HeldServer::Method::Post, kLogin, LogIn, CloseBox, kLoginLimit, 0},
    {"StatusPollCloseBox", {"--auto"}, Peer::Engine, HeldServer::Method::Get, "/api/status", Wait, CloseBox, 0, 0},
    {"OrderCloseBox", {}, Peer::Counter, HeldServer::Method::Post, kOrder, LogInAndOrder, CloseBox,
     CounterApi::kOrderTimeoutMs, kTrade},
    {"KLineQueryCloseBox", {"--auto"}, Peer::Engine, HeldServer::Method::Get, "/api/kline", QueryKLine, CloseBox,
     EngineApi::kKLineTimeoutMs, kHistory},
};

std::set<std::string> Entries(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class EndToEndClose : public ::testing::TestWithParam<CloseCase> {
protected:
    void TearDown() override
    {
        KillTerminal(m_terminal);
    }

    TempDir m_home;
    QProcess m_terminal;
};

TEST_P(EndToEndClose, EndsAtOnceAndWritesNothingAfterTheClose)
{
    const CloseCase& row = GetParam();
    // A successful reply, would it come: it would log in and store settings.
    // A login that is not the held request is answered at once.
    HeldServer::Answered answered;
    if (std::string(row.path) != kLogin)
        answered.emplace_back(kLogin, R"({"ok":true,"token":"first-token"})");
    HeldServer held(row.method, row.path, R"({"ok":true,"token":"late-token","logged_in":true,"sub_count":1})",
                    answered);
    ClosedPort down;
    const int enginePort = row.peer == Peer::Engine ? held.Port() : down.Port();
    const std::string counter = row.peer == Peer::Counter ? held.Url() : "http://127.0.0.1:" + std::to_string(down.Port());

    // A copy of the program, so its INI file is the one prepared beside it.
    const std::string bin = m_home.File("velmora");
    std::filesystem::copy_file(VELMORA_BIN, bin);
    const std::string iniPath = m_home.File("VelmoraStockAgent.ini");
    WriteFileBytes(iniPath, "[VelmoraStockAgent]\nRememberUser=alice\nEngineHost=127.0.0.1\nQuotePort="
                                + std::to_string(enginePort) + "\nApiBase=" + counter
                                + "\n[VelmoraStockAgentApp]\nLastSection=" + std::to_string(row.section) + "\n");

    XScreenProbe screen;
    ASSERT_TRUE(screen.Connected());
    StartTerminal(m_terminal, m_home, bin, row.args, "xcb");
    std::vector<std::uint32_t> windows;
    ASSERT_TRUE(WaitUntil([&] {
        windows = screen.WindowsOf(static_cast<int>(m_terminal.processId()));
        return windows.size() == 1;
    }));
    // With no window manager the keyboard follows the pointer.
    screen.MovePointer(screen.Centre(windows[0]));
    const int pid = static_cast<int>(m_terminal.processId());
    ASSERT_NO_FATAL_FAILURE(row.start(screen, windows[0], pid));
    ASSERT_TRUE(WaitUntil([&] { return held.Arrived() == 1; }));
    QElapsedTimer sent;
    sent.start();

    const std::string ini = ReadFileBytes(iniPath);
    const std::set<std::string> files = Entries(m_home.Path());
    // The window now shown: the login dialog, or the main window after it.
    windows = screen.WindowsOf(pid);
    ASSERT_EQ(windows.size(), 1u);
    row.close(screen, windows[0], pid);
    // A program that waited for the request would end when its time limit
    // passed, or when the held reply came (after 20 s): one that ends
    // before has abandoned it.
    const int limitMs = row.limitMs > 0 ? row.limitMs : 15000;
    ASSERT_TRUE(m_terminal.waitForFinished(static_cast<int>(std::max<qint64>(limitMs - sent.elapsed(), 0))))
        << "still running when the request's time limit passed";
    EXPECT_EQ(m_terminal.exitStatus(), QProcess::NormalExit);
    // A sanitizer's report would end the program with another status.
    EXPECT_EQ(m_terminal.exitCode(), 0);
    EXPECT_EQ(ReadFileBytes(iniPath), ini);
    EXPECT_EQ(Entries(m_home.Path()), files);
    EXPECT_EQ(held.Arrived(), 1);
}

INSTANTIATE_TEST_SUITE_P(Requests, EndToEndClose, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace
