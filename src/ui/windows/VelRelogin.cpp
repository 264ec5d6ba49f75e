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

} // namespace

CVelRelogin::CVelRelogin(QWidget* window) : QObject(window), m_window(window)
{
    connect(&VelSessionEnd::Shared(), &VelSessionEnd::Ended, this, &CVelRelogin::OnSessionEnded);
}

void CVelRelogin::OnSessionEnded()
{
    const SessionRecord& session = SessionRecord::Instance();
    if (m_dialog || !session.HasCounterLogin())
        return;
    KsStatusBar::SetCurrentMessage(QString::fromUtf8(kSessionEnded));
    emit Opening();
    // Modal to the window only, and without a loop of its own: the reply
    // that reported the end returns at once, and the window keeps drawing.
    m_dialog = new CVelLoginDlg(m_window);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->SetAccount(QString::fromStdString(session.Account));
    connect(m_dialog, &QDialog::finished, this, &CVelRelogin::OnDialogDone);
    m_dialog->open();
}

void CVelRelogin::OnDialogDone(int result)
{
    const QString notice = m_dialog->StartNotice();
    m_dialog->deleteLater();
    m_dialog = nullptr;
    const bool loggedIn = result == QDialog::Accepted;
    if (!loggedIn) {
        SessionRecord& session = SessionRecord::Instance();
        session.SetLogin(session.Account, std::string());
        session.StoreToken();
        ConfigStore::Instance().SetBool(IniKeys::kGuest, true);
    }
    emit SessionChanged();
    if (!loggedIn)
        KsStatusBar::SetCurrentMessage(QString::fromUtf8(kSessionEnded));
    else if (!notice.isEmpty())
        KsStatusBar::SetCurrentMessage(notice);
}
