/*
 * Takes the running window from one login to another, or to guest mode. A session end and an
 * account switch both go through Open, which records the reason and shows the dialog; OnDialogDone
 * later uses that reason to decide what giving up means. Changes of session are announced by
 * SessionChanged, and the outcome is told in the status bar.
 */
#include "ui/windows/VelRelogin.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsStatusBar.h"
#include "ui/requests/VelSessionEnd.h"
#include "ui/windows/VelLoginDlg.h"

#include <QDialog>
#include <QWidget>

namespace {

const char* const kSessionEnded = "登录已失效，请重新登录";
const char* const kLoggedOut = "已退出登录，当前为离线体验模式";

// Guest mode with no token left anywhere, in memory or in the INI file.
void DropToken(const std::string& account)
{
    SessionRecord& session = SessionRecord::Instance();
    // The empty token has to be in the session before StoreToken, which takes no argument of its
    // own.
    session.SetLogin(account, std::string());
    session.StoreToken();
    ConfigStore::Instance().SetBool(IniKeys::kGuest, true);
}

} // namespace

CVelRelogin::CVelRelogin(QWidget* window) : QObject(window), m_window(window)
{
    connect(&VelSessionEnd::Shared(), &VelSessionEnd::Ended, this, &CVelRelogin::OnSessionEnded);
}

void CVelRelogin::SwitchAccount()
{
    if (!m_dialog)
        Open(Reason::Switch, QString());
}

void CVelRelogin::LogOut()
{
    DropToken(IniKeys::kGuestAccount);
    // Logging out also replaces the stored account with the guest one; an ended session keeps its
    // account.
    ConfigStore::Instance().SetString(IniKeys::kAccount, IniKeys::kGuestAccount);
    emit SessionChanged();
    KsStatusBar::SetCurrentMessage(QString::fromUtf8(kLoggedOut));
}

void CVelRelogin::OnSessionEnded()
{
    // Without a counter login there is no session to renew, so a late report of an end is ignored.
    const SessionRecord& session = SessionRecord::Instance();
    if (m_dialog || !session.HasCounterLogin())
        return;
    KsStatusBar::SetCurrentMessage(QString::fromUtf8(kSessionEnded));
    Open(Reason::SessionEnded, QString::fromStdString(session.Account));
}

void CVelRelogin::Open(Reason reason, const QString& account)
{
    m_reason = reason;
    emit Opening();
    // Modal to the window only, and without a loop of its own: the reply
    // that reported the end returns at once, and the window keeps drawing.
    m_dialog = new CVelLoginDlg(m_window);
    m_dialog->setWindowModality(Qt::WindowModal);
    if (!account.isEmpty())
        m_dialog->SetAccount(account);
    connect(m_dialog, &QDialog::finished, this, &CVelRelogin::OnDialogDone);
    m_dialog->open();
}

void CVelRelogin::OnDialogDone(int result)
{
    // Read while the dialog is still at hand; the pointer is cleared just below.
    const QString notice = m_dialog->StartNotice();
    // This slot runs inside the dialog's own finished signal, so deleting it directly would
    // destroy the sender in mid-call.
    m_dialog->deleteLater();
    // Cleared now, not when the deferred deletion happens, so the guards above no longer count
    // this dialog as open.
    m_dialog = nullptr;
    const bool loggedIn = result == QDialog::Accepted;
    // Giving up a switch changes nothing, so no signal follows.
    if (!loggedIn && m_reason == Reason::Switch)
        return;
    if (!loggedIn)
        DropToken(SessionRecord::Instance().Account);
    emit SessionChanged();
    const SessionRecord& session = SessionRecord::Instance();
    // A login after an ended session without a notice sets no message here, nor does a switch that
    // ends in guest mode.
    if (!loggedIn)
        KsStatusBar::SetCurrentMessage(QString::fromUtf8(kSessionEnded));
    else if (!notice.isEmpty())
        KsStatusBar::SetCurrentMessage(notice);
    else if (m_reason == Reason::Switch && session.HasCounterLogin())
        KsStatusBar::SetCurrentMessage(
            QString::fromUtf8("已切换账号：%1").arg(QString::fromStdString(session.Account)));
}
