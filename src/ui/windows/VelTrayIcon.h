#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QIcon;
class QPoint;
class QWidget;

// The main window's icon in the notification area. Clicks on it and on its
// message reach the owner as WM_TRAY_NOTIFY with the mouse event in lParam;
// the owner decides what they do.
class CVelTrayIcon : public QObject {
    Q_OBJECT
public:
    // Mouse events carried in lParam of WM_TRAY_NOTIFY.
    static constexpr qintptr kLeftButtonUp = 0x0202;
    static constexpr qintptr kLeftDoubleClick = 0x0203;
    static constexpr qintptr kRightButtonUp = 0x0205;
    static constexpr qintptr kContextMenu = 0x007B;
    static constexpr qintptr kMiddleButtonUp = 0x0208;
    // The icon's message clicked.
    static constexpr qintptr kMessageClicked = 0x0405;

    // Commands of the tray menu; RunMenu returns one of them.
    enum Command { CommandNone = 0, CommandOpen = 1, CommandHide = 2, CommandExit = 3 };

    explicit CVelTrayIcon(QWidget* owner);
    ~CVelTrayIcon() override;

    // Shows icon with the tip "Velmora股票交易终端". False, and nothing shown,
    // when the icon is null or the desktop has no notification area.
    bool Add(const QIcon& icon);
    // Takes the icon away; harmless when it is not shown.
    void Remove();
    bool IsAdded() const { return m_tray != nullptr; }
    // The icon's balloon message, which reaches a window hidden to the
    // tray; nothing without an icon.
    void ShowMessage(const QString& text);

    // Builds the menu 打开主窗口 / 隐藏到托盘 / 退出 afresh, runs it at pos
    // and returns the chosen command, CommandNone when dismissed.
    static Command RunMenu(const QPoint& pos);

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    QWidget* m_owner;
    QSystemTrayIcon* m_tray = nullptr;
};
