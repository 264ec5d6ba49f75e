#pragma once

#include <QDialog>

#include "api/CounterApi.h"
#include "ui/platform/CtlColorHandler.h"
#include "ui/platform/DialogItem.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPaintEvent;
class QPushButton;

// The first window: log in to the counter with account and password, or go
// on in guest mode (离线体验). Either ends the dialog accepted; closing it
// ends it rejected. Over the main window it is the login again after the
// counter ended the session, and 切换账号 (CVelRelogin); the session in force
// changes only once a login there is accepted. While the login request runs, the dialog ignores its
// input under a busy cursor, all but Escape and the close box, which end it
// at once; the reply is then dropped.
class CVelLoginDlg : public QDialog, public CtlColorHandler {
    Q_OBJECT
public:
    explicit CVelLoginDlg(QWidget* parent = nullptr);

    CtlColorAnswer OnCtlColor(QWidget* child, CtlColorKind kind) override;

    // The first direct child with that id as T, or null.
    template <class T = QWidget>
    T* Item(int id) const { return qobject_cast<T*>(DialogItem::Find(this, id)); }

    // Fills in the account, for a login again over the main window: what
    // is left to type is the password.
    void SetAccount(const QString& account);

    // What the main window's status bar should say first, once the dialog
    // is accepted: empty, or that the login worked but its session could
    // not be stored (so --auto will not find it).
    const QString& StartNotice() const { return m_startNotice; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    void OnLogin();
    void OnLoginReply(const std::string& account, const std::string& address, const CounterApi::CounterReply& reply);
    void OnGuest();
    void SetStatus(const QString& text);

    // The template's controls, looked up once after it is built; each is
    // null when the template lacks it.
    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_apiBase = nullptr;
    QCheckBox* m_remember = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_guest = nullptr;
    QLabel* m_status = nullptr;
    QString m_startNotice;
};
