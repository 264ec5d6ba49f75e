// The built terminal against a real velmora-sim, on an X display of its
// own: away from 行情 the status bar's index strip has a quote request of its
// own, shows the level and change of all three indices, and a click on one
// opens its daily chart on 合约.
#include "EndToEndWait.h"
#include "TerminalProcess.h"

#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "support/x11/XScreenProbe.h"
#include "ui/kit/KsTheme.h"
#include "ui/windows/VelIndexStripPainter.h"

#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class EndToEndIndexStrip : public ::testing::Test {
protected:
    void TearDown() override
    {
        KillTerminal(m_terminal);
    }

    TempDir m_home;
    QProcess m_terminal;
    SimProcess m_sim{VELMORA_SIM_PATH};
};

} // namespace

TEST_F(EndToEndIndexStrip, ShowsTheThreeIndicesAndAClickOpensTheChart)
{
    ASSERT_TRUE(m_sim.Start()) << m_sim.LastError();
    // A copy of the program, so its INI file is the one prepared beside it;
    // it opens on 交易.
    const std::string bin = m_home.File("velmora");
    std::filesystem::copy_file(VELMORA_BIN, bin);
    const std::string ini = m_home.File("VelmoraStockAgent.ini");
    WriteFileBytes(ini, "[VelmoraStockAgent]\nEngineHost=127.0.0.1\nQuotePort=" + std::to_string(m_sim.EnginePort())
                            + "\nApiBase=" + m_sim.CounterBase()
                            + "\n[VelmoraStockAgentApp]\nUiTheme=dark\nLastSection=1\n");
    KsTheme::SetDark(true);

    XScreenProbe screen;
    ASSERT_TRUE(screen.Connected());
    StartTerminal(m_terminal, m_home, bin, {"--auto"}, "xcb");
    std::vector<std::uint32_t> windows;
    ASSERT_TRUE(WaitUntil([&] {
        windows = screen.WindowsOf(static_cast<int>(m_terminal.processId()));
        return windows.size() == 1 && screen.Viewable(windows[0]);
    }));
    const std::uint32_t window = windows[0];
    EXPECT_TRUE(WaitUntil([&] {
        return SimLogLines(m_sim, "engine GET /api/quote?codes=sh000001%2Csz399001%2Csz399006 200") >= 2;
    })) << m_sim.Log();

    // The strip lies left of the clock's 150 pixels in the 26 of the status
    // bar along the window's bottom.
    const XScreenProbe::Rect client = screen.ScreenRect(window);
    const int width = VelIndexStripPainter::Width(KsTheme::MakeFont(12, false));
    const QRect strip(client.width - 150 - width, client.height - 25, width, 25);
    // A level and a change reach past the middle of a slot, where "--" never does.
    const auto figuresShown = [&](int slot) {
        const QRect box = VelIndexStripPainter::SlotRect(strip, slot);
        const auto seen = screen.Pixels(window, box.left() + box.width() / 2, box.top(), box.width() / 2, box.height());
        return std::any_of(seen.begin(), seen.end(), [](std::uint32_t pixel) {
            return QColor::fromRgb(pixel) != KsTheme::Palette().StatusBackground;
        });
    };
    for (int slot = 0; slot < VelIndexCodes::kCount; ++slot)
        EXPECT_TRUE(WaitUntil([&] { return figuresShown(slot); })) << "index " << slot;

    const QPoint shenzhen = VelIndexStripPainter::SlotRect(strip, 1).center();
    screen.MovePointer({client.x + shenzhen.x(), client.y + shenzhen.y()});
    screen.Click({client.x + shenzhen.x(), client.y + shenzhen.y()}, 1);
    EXPECT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, "engine GET /api/kline?code=sz399001&period=4&count=") >= 1; }))
        << m_sim.Log();
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(ini).find("LastSection=3") != std::string::npos; }))
        << "合约 is shown";
}
