/*
 * Turns the signals of a QSystemTrayIcon into WM_TRAY_NOTIFY events posted to the owner, with 0 as
 * the first value and the mouse code as the second. A non-null m_tray means the icon is up: Add
 * creates it, Remove destroys it, and the pair may be repeated. RunMenu stands apart from the icon
 * and merely returns the choice for its caller to act on.
 */
#include "ui/windows/VelTrayIcon.h"

#include "ui/platform/VelEvents.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPoint>
#include <QWidget>

CVelTrayIcon::CVelTrayIcon(QWidget* owner)
    : QObject(owner), m_owner(owner)
{
}

CVelTrayIcon::~CVelTrayIcon()
{
    Remove();
}

bool CVelTrayIcon::Add(const QIcon& icon)
{
    // A second Add while the icon is up also returns false and leaves the first icon in place.
    if (m_tray || icon.isNull() || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_tray = new QSystemTrayIcon(icon, this);
    m_tray->setToolTip(QString::fromUtf8("Velmora股票交易终端").left(127));
    connect(m_tray, &QSystemTrayIcon::activated, this, &CVelTrayIcon::OnActivated);
    connect(m_tray, &QSystemTrayIcon::messageClicked, this,
            [this] { VelEvent::Post(m_owner, WM_TRAY_NOTIFY, 0, kMessageClicked); });
    m_tray->show();
    return true;
}

void CVelTrayIcon::Remove()
{
    if (!m_tray)
        return;
    m_tray->hide();
    delete m_tray;
    // Cleared so that a later Add can build a new icon and the destructor's Remove finds nothing
    // to delete.
    m_tray = nullptr;
}

void CVelTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    qintptr event = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        event = kLeftButtonUp;
        break;
    case QSystemTrayIcon::DoubleClick:
        event = kLeftDoubleClick;
        break;
    case QSystemTrayIcon::Context:
        event = kContextMenu;
        break;
    case QSystemTrayIcon::MiddleClick:
        event = kMiddleButtonUp;
        break;
    case QSystemTrayIcon::Unknown:
        return;
    }
    VelEvent::Post(m_owner, WM_TRAY_NOTIFY, 0, event);
}

CVelTrayIcon::Command CVelTrayIcon::RunMenu(const QPoint& pos)
{
    QMenu menu;
    QAction* open = menu.addAction(QString::fromUtf8("打开主窗口"));
    QAction* hide = menu.addAction(QString::fromUtf8("隐藏到托盘"));
    menu.addSeparator();
    QAction* exit = menu.addAction(QString::fromUtf8("退出"));
    // exec blocks in its own event loop and gives null when dismissed, which matches none of the
    // actions.
    QAction* chosen = menu.exec(pos);
    if (chosen == open)
        return CommandOpen;
    if (chosen == hide)
        return CommandHide;
    if (chosen == exit)
        return CommandExit;
    return CommandNone;
}

void CVelTrayIcon::ShowMessage(const QString& text)
{
    if (m_tray)
        m_tray->showMessage(QString::fromUtf8("Velmora股票交易终端"), text);
}
