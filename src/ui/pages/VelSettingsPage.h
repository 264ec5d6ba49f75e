#pragma once

#include <QList>
#include <QString>

#include "ui/kit/KsPageBase.h"

class KsButton;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sixth section (设置): the counter's base URL, the quote engine's host
// and port, the watchlist's automatic refresh, the confirmation before an
// order, the colour theme and the colours of rises and falls; switching
// the counter account and logging out; the list of price alerts. Saving
// writes the INI file, key by key, and nothing else: whoever follows a key
// puts its new value into effect at once. The fields are reloaded on every
// activation, so unsaved typing is dropped when the user leaves.
class CVelSettingsPage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelSettingsPage(QWidget* parent);

    bool OnInitDialog() override;
    void OnPageActivated() override;

    void LoadSettingsFields();
    void SaveSettings();
    void ShowAbout();

    static QString AboutText();

    // Ticks the side-card choice as the main window now has it (folded or
    // shown by its edge button or F9 while this page is up).
    void ShowSideCardsChoice(bool shown);

signals:
    // 切换账号 and 退出登录: the main window owns the login dialog and the
    // session's end.
    void SwitchAccountAsked();
    void LogOutAsked();

private:
    // The template's controls, looked up once after it is built; each is
    // null when the template lacks it.
    QLabel* m_account = nullptr;
    QLineEdit* m_apiBase = nullptr;
    QLineEdit* m_engineHost = nullptr;
    QLineEdit* m_port = nullptr;
    QAbstractButton* m_autoRefresh = nullptr;
    QAbstractButton* m_dark = nullptr;
    QAbstractButton* m_light = nullptr;
    QAbstractButton* m_confirmOrders = nullptr;
    QAbstractButton* m_orderNotices = nullptr;
    QAbstractButton* m_sideCards = nullptr;
    // Its items are in the order of KsRiseFall::Scheme.
    QComboBox* m_changeColors = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_about = nullptr;
    QPushButton* m_switchAccount = nullptr;
    QPushButton* m_logOut = nullptr;

    QList<KsButton*> m_buttons;
};
