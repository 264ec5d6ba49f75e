#pragma once

#include "EndToEndWait.h"
#include "VelWindowsTestEnv.h"

#include "support/SimProcess.h"
#include "ui/kit/KsPageBase.h"
#include "ui/windows/VelDlg.h"

#include <QString>

#include <memory>
#include <string>

class CVelLoginDlg;
class KsGridCtrl;
class QLabel;
class QWidget;

// The terminal's own windows in this process against a real velmora-sim:
// a fresh INI file and key file, the engine address of the simulator in
// the INI as a user would have set it, and the windows driven with real
// clicks and key presses, as a user works through them.
class TerminalFlow : public VelWindowsTest {
protected:
    enum Section { Quote, Trade, Position, Contract, Review, Settings };

    void SetUp() override;

    // The login dialog as start-up opens it, shown.
    std::unique_ptr<CVelLoginDlg> OpenLogin();
    // Types account, password and the simulator's counter address into the
    // dialog and clicks 登录.
    void LogIn(CVelLoginDlg& dlg, const std::string& password);
    // The main window as start-up opens it after the login, shown.
    std::unique_ptr<CVelDlg> OpenMainWindow();

    // The login dialog the window opens over itself (a session ended,
    // 切换账号), once it is shown; null when none opens.
    static CVelLoginDlg* LoginOverWindow(CVelDlg& window);
    // Asks the simulator itself, past the terminal, until it no longer
    // takes the session's token (for a simulator run with --token-ttl).
    bool TokenExpired() const;

    // A click on the section's name in the navigation bar.
    static void GoTo(CVelDlg& window, Section section);
    template <class T = QWidget>
    static T* Control(CVelDlg& window, Section section, int id)
    {
        KsPageBase* page = window.Page(section);
        return page ? page->Item<T>(id) : nullptr;
    }
    static KsGridCtrl* Grid(CVelDlg& window, Section section, int id);
    // The row of grid whose column holds text, or -1.
    static int RowWith(const KsGridCtrl& grid, int column, const QString& text);

    // Replaces a field's text the way a user does: select all, type.
    static void TypeInto(QWidget* field, const QString& text);
    static void Click(QWidget* control);
    static QString StatusMessage(const CVelDlg& window);
    static QString Utf8(const char* text) { return QString::fromUtf8(text); }
    // The label's text, or "<no label>" when the page lacks it.
    static QString LabelText(const QLabel* label);

    // Past the terminal, straight to the simulator's counter: a login's
    // token (empty when refused), and a buy of 100 shares, at the market
    // (it fills at once) or limited at `limit` (true when the counter took
    // it).
    std::string SimToken(const std::string& user, const std::string& password) const;
    bool SimMarketBuy(const std::string& user, const std::string& token, const std::string& code) const;
    bool SimLimitBuy(const std::string& user, const std::string& token, const std::string& code,
                     const std::string& limit) const;

    SimProcess m_sim{VELMORA_SIM_PATH};
};
