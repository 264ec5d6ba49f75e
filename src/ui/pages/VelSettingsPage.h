#pragma once

#include <QList>
#include <QString>

#include "ui/kit/KsPageBase.h"

class KsButton;
class QResizeEvent;

// The sixth section (设置): the counter's base URL, the quote engine's host
// and port, the watchlist's automatic refresh and the colour theme. Saving
// writes the INI file and puts the addresses, the theme and the refresh
// setting into effect at once. The fields are reloaded on every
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
    void AutoRefreshSaved(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    QList<KsButton*> m_buttons;
};
