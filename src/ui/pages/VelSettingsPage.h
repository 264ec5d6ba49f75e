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
class QResizeEvent;

// The sixth section (设置): the counter's base URL, the quote engine's host
// and port, the watchlist's automatic refresh, the confirmation before an
// order, the colour theme and the colours of rises and falls. Saving writes
// the INI file and puts the addresses, the theme, the colours and the
// refresh setting into effect at once. The fields are reloaded on every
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

signals:
    // After every save, with the refresh setting as saved. The watchlist
    // reads the setting only when it is created; the main window passes
    // this on so a change holds from the watchlist's next tick.

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    // The template's controls, looked up once after it is built; each is
    // null when the template lacks it.
    QLabel* m_account = nullptr;
    QLabel* m_apiBaseLabel = nullptr;
    QLineEdit* m_apiBase = nullptr;
    QLabel* m_engineHostLabel = nullptr;
    QLineEdit* m_engineHost = nullptr;
    QLabel* m_portLabel = nullptr;
    QLineEdit* m_port = nullptr;
    QAbstractButton* m_autoRefresh = nullptr;
    QLabel* m_themeLabel = nullptr;
    QAbstractButton* m_dark = nullptr;
    QAbstractButton* m_light = nullptr;
    QAbstractButton* m_confirmOrders = nullptr;
    QLabel* m_changeColorsLabel = nullptr;
    // Its items are in the order of KsRiseFall::Scheme.
    QComboBox* m_changeColors = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_about = nullptr;

    QList<KsButton*> m_buttons;
};
