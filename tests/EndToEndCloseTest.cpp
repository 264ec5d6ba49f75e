// The built terminal on an X display of its own, ended by the user while one
// of its requests is held by a peer that does not answer: the program ends
// at once with status 0, and nothing is written after the close.
//
// Each row is one way of starting a request and one way of ending the
// program meanwhile; a new request or a new way to close is one more row.
#include "EndToEndWait.h"
#include "TerminalProcess.h"

#include "api/CounterApi.h"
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

constexpr std::uint32_t kTab = 0xff09;
constexpr std::uint32_t kReturn = 0xff0d;
constexpr std::uint32_t kEscape = 0xff1b;

// What the user does on the window the terminal shows first.
using Action = void (*)(XScreenProbe& screen, std::uint32_t window);

// The account comes remembered in the INI file and has the focus.
void LogIn(XScreenProbe& screen, std::uint32_t)
{
    screen.Key(kTab);
    screen.Type("secret");
    screen.Key(kReturn);
}

// For a request the window sends by itself.
void Wait(XScreenProbe&, std::uint32_t) {}

void PressEscape(XScreenProbe& screen, std::uint32_t)
{
    screen.Key(kEscape);
}

void CloseBox(XScreenProbe& screen, std::uint32_t window)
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
};

const char* const kLogin = CounterApi::kLoginPath;
constexpr int kLoginLimit = CounterApi::kLoginTimeoutMs;

const CloseCase kCases[] = {
    {"LoginEscape", {}, Peer::Counter, HeldServer::Method::Post, kLogin, LogIn, PressEscape, kLoginLimit},
    {"LoginCloseBox", {}, Peer::Counter, HeldServer::Method::Post, kLogin, LogIn, CloseBox, kLoginLimit},
    {"StatusPollCloseBox", {"--auto"}, Peer::Engine, HeldServer::Method::Get, "/api/status", Wait, CloseBox, 0},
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
        if (m_terminal.state() != QProcess::NotRunning) {
            m_terminal.kill();
            m_terminal.waitForFinished();
        }
    }

    TempDir m_home;
    QProcess m_terminal;
};

TEST_P(EndToEndClose, EndsAtOnceAndWritesNothingAfterTheClose)
{
    const CloseCase& row = GetParam();
    // A successful reply, would it come: it would log in and store settings.
    HeldServer held(row.method, row.path, R"({"ok":true,"token":"late-token","logged_in":true,"sub_count":1})");
    ClosedPort down;
    const int enginePort = row.peer == Peer::Engine ? held.Port() : down.Port();
    const std::string counter = row.peer == Peer::Counter ? held.Url() : "http://127.0.0.1:" + std::to_string(down.Port());

    // A copy of the program, so its INI file is the one prepared beside it.
    const std::string bin = m_home.File("velmora");
    std::filesystem::copy_file(VELMORA_BIN, bin);
    const std::string iniPath = m_home.File("VelmoraStockAgent.ini");
    WriteFileBytes(iniPath, "[VelmoraStockAgent]\nRememberUser=alice\nEngineHost=127.0.0.1\nQuotePort="
                                + std::to_string(enginePort) + "\nApiBase=" + counter + "\n");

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
    row.start(screen, windows[0]);
    ASSERT_TRUE(WaitUntil([&] { return held.Arrived() == 1; }));
    QElapsedTimer sent;
    sent.start();

    const std::string ini = ReadFileBytes(iniPath);
    const std::set<std::string> files = Entries(m_home.Path());
    row.close(screen, windows[0]);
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
