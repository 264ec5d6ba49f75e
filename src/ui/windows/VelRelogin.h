#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CVelLoginDlg;
class QWidget;

// Logging in again without a restart. When the counter ends the session
// (a counter reply of HTTP 401: the token expired, or the account logged in
// elsewhere), the status bar says so and the login dialog opens over the
// main window with the account filled in. A login there carries on in the
// same window and its page asks the counter again; Escape or the close box
// leaves the window in guest mode, with the token gone from memory and the
// INI file and the account kept.
//
// 设置 opens the same dialog to switch accounts, where giving up keeps the
// session as it was, and logs out to guest mode.
class CVelRelogin : public QObject {
    Q_OBJECT
public:
    explicit CVelRelogin(QWidget* window);

    // The login dialog over the window; the session changes only when a
    // login (or 离线体验) there is accepted.
    void SwitchAccount();
    // Guest mode, as after 离线体验, with the stored token gone as well.
    void LogOut();

signals:
    // The dialog is about to open over the window: show the window, should
    // it be hidden to the tray.
    void Opening();
    // Logged in again, or in guest mode now: the page in view asks again.
    void SessionChanged();

private:
    enum class Reason { SessionEnded, Switch };

    void OnSessionEnded();
    // With an account, the dialog opens with it filled in.
    void Open(Reason reason, const QString& account);
    void OnDialogDone(int result);

    QWidget* m_window;
    // Open while the user decides: the other requests the counter refuses
    // meanwhile ask for no second one.
    QPointer<CVelLoginDlg> m_dialog;
    Reason m_reason = Reason::SessionEnded;
};
