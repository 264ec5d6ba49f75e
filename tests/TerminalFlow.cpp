/*
 * Drives the terminal's windows by mouse and keyboard against a simulator process, and reaches the
 * same simulator directly over HTTP to set up or check what the windows should show. SetUp starts
 * the simulator first, because the INI needs its engine port, and then has the session record read
 * that INI. A flow usually goes on through OpenLogin, LogIn and OpenMainWindow, then moves between
 * sections with GoTo and reads results from grids, labels and the status bar. The windows react
 * through the event queue, so the steps that depend on a reaction poll with WaitUntil instead of
 * checking once.
 */
#include "TerminalFlow.h"

#include "session/SessionRecord.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/kit/KsTopNav.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <httplib.h>
#include <nlohmann/json.hpp>

void TerminalFlow::SetUp()
{
    VelWindowsTest::SetUp();
    // The seed and the extra argument have to be set before Start, which launches the process with
    // them.
    m_sim.SetSeed(20261220);
    // The flows count the terminal's status polls in the log.
    m_sim.AddArgument("--log-status");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no flow runs without a
    // simulator.
    ASSERT_TRUE(m_sim.Start()) << m_sim.LastError();
    WriteIni("[VelmoraStockAgent]\nEngineHost=127.0.0.1\nQuotePort=" + std::to_string(m_sim.EnginePort()) + "\n");
    // The session record is one object shared by the whole process, so it is loaded again after
    // the INI is written; otherwise it would not know this test's port.
    SessionRecord::Instance().LoadFromConfig();
}

std::unique_ptr<CVelLoginDlg> TerminalFlow::OpenLogin()
{
    auto dlg = std::make_unique<CVelLoginDlg>();
    dlg->show();
    // EXPECT is used because the ASSERT macros return without a value and so need a void function.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    return dlg;
}

// The wait ends on a refusal as well as on a success, so a wrong password can be tried too; the
// caller checks which of the two happened.
void TerminalFlow::LogIn(CVelLoginDlg& dlg, const std::string& password)
{
    TypeInto(dlg.Item<QLineEdit>(IDC_LOGIN_ACCOUNT), QString::fromStdString(m_sim.DemoUser()));
    TypeInto(dlg.Item<QLineEdit>(IDC_LOGIN_PASSWORD), QString::fromStdString(password));
    TypeInto(dlg.Item<QLineEdit>(IDC_LOGIN_API_BASE), QString::fromStdString(m_sim.CounterBase()));
    Click(dlg.Item<QPushButton>(IDC_LOGIN_SUBMIT));
    // The dialog takes input again once the counter's answer is handled.
    ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(&dlg); }));
}

std::unique_ptr<CVelDlg> TerminalFlow::OpenMainWindow()
{
    auto window = std::make_unique<CVelDlg>();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The navigation bar knows where its names are once it has painted.
    EXPECT_TRUE(WaitUntil([&] { return !window->Nav()->ItemRect(0).isEmpty(); }));
    return window;
}

CVelLoginDlg* TerminalFlow::LoginOverWindow(CVelDlg& window)
{
    CVelLoginDlg* found = nullptr;
    // The search is repeated on each poll, because the dialog may be created only after the wait
    // has begun.
    WaitUntil([&] {
        found = window.findChild<CVelLoginDlg*>();
        return found && found->isVisible();
    });
    return found;
}

// Only a 401 answer counts as expired. A failed request yields no reply and is simply tried again
// until the wait runs out.
bool TerminalFlow::TokenExpired() const
{
    const SessionRecord& session = SessionRecord::Instance();
    httplib::Client counter("127.0.0.1", m_sim.CounterPort());
    return WaitUntil([&] {
        const auto reply = counter.Get("/api/account.php?user=" + session.Account + "&token=" + session.Token);
        return reply && reply->status == 401;
    });
}

void TerminalFlow::GoTo(CVelDlg& window, Section section)
{
    // The Section value serves as index into both the bar's items and the window's pages, so the
    // enum must keep their order: Quote is 0, Settings is 5.
    const QRect item = window.Nav()->ItemRect(section);
    ASSERT_FALSE(item.isEmpty()) << "section " << section;
    QTest::mouseClick(window.Nav(), Qt::LeftButton, Qt::NoModifier, item.center());
    // The bar posts its selection; the window takes it from the queue.
    ASSERT_TRUE(WaitUntil([&] { return window.CurrentSection() == section && window.Page(section)->isVisible(); }))
        << "section " << section;
}

KsGridCtrl* TerminalFlow::Grid(CVelDlg& window, Section section, int id)
{
    // A missing page or control gives null here, which is passed on to the caller.
    QWidget* view = Control(window, section, id);
    return view ? KsGridCtrl::FromWindow(view) : nullptr;
}

// Compares the whole cell text and returns the first match, so with duplicates the topmost row
// wins; an empty grid gives -1.
int TerminalFlow::RowWith(const KsGridCtrl& grid, int column, const QString& text)
{
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (grid.CellText(row, column) == text)
            return row;
    }
    return -1;
}

void TerminalFlow::TypeInto(QWidget* field, const QString& text)
{
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Deleting the selection matters when text is empty: keyClicks then sends nothing, and the old
    // content would otherwise stay.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void TerminalFlow::Click(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    // With no position given, the click lands in the middle of the control.
    QTest::mouseClick(control, Qt::LeftButton);
}

QString TerminalFlow::StatusMessage(const CVelDlg& window)
{
    return window.StatusBar()->Message();
}

QString TerminalFlow::LabelText(const QLabel* label)
{
    // The placeholder turns a missing label into a readable mismatch in the caller's comparison
    // instead of a null access.
    return label ? label->text() : QStringLiteral("<no label>");
}

std::string TerminalFlow::SimToken(const std::string& user, const std::string& password) const
{
    httplib::Client counter("127.0.0.1", m_sim.CounterPort());
    const auto reply = counter.Post("/api/login.php", "action=login&user=" + user + "&pass=" + password,
                                    "application/x-www-form-urlencoded");
    // No reply and a reply without a token both come back as an empty string.
    return reply ? nlohmann::json::parse(reply->body).value("token", "") : "";
}

namespace {

// Shared by the market and limit buys, which differ only in price type and price; the side and the
// quantity of 100 are fixed here.
bool SimBuy(const SimProcess& sim, const std::string& user, const std::string& token, const std::string& code,
            const std::string& priceType, const std::string& price)
{
    httplib::Client counter("127.0.0.1", sim.CounterPort());
    const auto reply = counter.Post("/api/order.php",
                                    "action=place&user=" + user + "&token=" + token + "&code=" + code +
                                        "&side=buy&price_type=" + priceType + "&price=" + price + "&qty=100",
                                    "application/x-www-form-urlencoded");
    // An answer that lacks "ok" counts as a refusal, just like no answer.
    return reply && nlohmann::json::parse(reply->body).value("ok", false);
}

} // namespace

bool TerminalFlow::SimMarketBuy(const std::string& user, const std::string& token, const std::string& code) const
{
    // A market order still sends the price field, filled with 0.
    return SimBuy(m_sim, user, token, code, "market", "0");
}

bool TerminalFlow::SimLimitBuy(const std::string& user, const std::string& token, const std::string& code,
                               const std::string& limit) const
{
    return SimBuy(m_sim, user, token, code, "limit", limit);
}
