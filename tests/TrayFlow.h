#pragma once

#include "TerminalFlow.h"

#include "support/x11/TrayHost.h"
#include "support/x11/XScreenProbe.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

// TerminalFlow on a real X display with a notification area of the test's
// own (a tray host), as the test program's display has it (under openbox
// when the program is registered so): the windows as the server shows them
// and input through the server, as a user gives it.
class TrayFlow : public TerminalFlow {
protected:
    static constexpr int kWaitMs = 5000;

    void SetUp() override;
    void TearDown() override;

    // Logged in, the main window open and its icon in the notification area.
    std::unique_ptr<CVelDlg> LogInAndOpen();
    // A click on the strip's minimise button, through the server.
    void HideToTray(const CVelDlg& window);

    // The tray icon's message that the server shows now, null when none is
    // on the screen.
    QWidget* BalloonTip();
    // The message's texts; empty when none is on the screen.
    QString Balloon();
    bool BalloonSays(const QString& part, int timeoutMs = 20000);

    XScreenProbe m_screen;
    std::optional<TrayHost> m_tray;
};
