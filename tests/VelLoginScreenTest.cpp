// The login dialog on a real X display: what the screen shows while the
// login request is on its way.
#include "EndToEndWait.h"
#include "PageTestService.h"
#include "VelWindowsTestEnv.h"

#include "support/x11/XScreenProbe.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using LoginScreenTest = VelWindowsTest;

TEST_F(LoginScreenTest, InProgressTextIsOnTheScreenBeforeTheCounterGetsTheRequest)
{
    XScreenProbe screen;
    ASSERT_TRUE(screen.Connected());
    PageTestService counter(true, "/api/login.php");
    counter.Reply(R"({"ok":false,"msg":"busy"})");

    CVelLoginDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.Item<QLineEdit>(IDC_LOGIN_ACCOUNT)->setText("alice");
    dlg.Item<QLineEdit>(IDC_LOGIN_PASSWORD)->setText("secret");
    dlg.Item<QLineEdit>(IDC_LOGIN_API_BASE)->setText(QString::fromStdString(counter.Url()));
    auto* status = dlg.Item<QLabel>(IDC_LOGIN_STATUS);
    const auto window = static_cast<std::uint32_t>(dlg.winId());
    const QRect line = status->geometry();
    auto shownLine = [&] { return screen.Pixels(window, line.x(), line.y(), line.width(), line.height()); };

    dlg.repaint();
    SyncWithQt();
    const std::vector<std::uint32_t> opening = shownLine();
    ASSERT_FALSE(opening.empty());

    // The reply waits for this to end, so whatever the screen shows now was
    // put there before the counter answered.
    std::vector<std::uint32_t> whileAsking = opening;
    counter.OnRequest([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (whileAsking == opening && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            whileAsking = shownLine();
        }
    });
    QTest::mouseClick(dlg.Item<QPushButton>(IDC_LOGIN_SUBMIT), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return status->text() == QString::fromUtf8("登录失败：busy"); }));
    ASSERT_EQ(counter.Count(), 1);
    ASSERT_EQ(status->text(), QString::fromUtf8("登录失败：busy"));
    EXPECT_TRUE(whileAsking != opening) << "the status line had not changed on the screen";

    // What it showed is the in-progress line: put that on the screen again.
    status->setText(QString::fromUtf8("正在登录柜台..."));
    status->repaint();
    SyncWithQt();
    EXPECT_TRUE(shownLine() == whileAsking) << "the screen showed something else than 正在登录柜台...";
}

} // namespace
