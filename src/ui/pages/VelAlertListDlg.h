#pragma once

#include <QDialog>
#include <QList>

#include "api/PriceAlert.h"
#include "ui/kit/KsGridTable.h"

class KsButton;
class KsGridCtrl;
class KsPageBase;
class QPushButton;

// The 预警 list: every price alert with its condition and its state (等待,
// or when and at what price it fired). 重新启用 arms the selected one again
// and 删除 deletes it; both are written at once. The list follows the
// alerts as they fire while it is open.
class CVelAlertListDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CVelAlertListDlg(QWidget* parent);
    ~CVelAlertListDlg() override;

    // Opens the list over `parent`'s window, modal to it alone, and lets it
    // go once it is closed.
    static CVelAlertListDlg* Open(QWidget* parent);

    KsGridCtrl* Grid() const { return m_grid; }
    QPushButton* RearmButton() const { return m_rearm; }
    QPushButton* DeleteButton() const { return m_delete; }

    // "等待", or "已触发 2027-01-02 10:15:01 · 10.80".
    static QString StateText(const PriceAlert& alert);

private:
    void Fill();
    void EnableButtons();

    KsPageBase* m_body = nullptr;
    KsGridCtrl* m_grid = nullptr;
    // A copy of the alerts in their order, one row each.
    KsGridTable<PriceAlert> m_table;
    QPushButton* m_rearm = nullptr;
    QPushButton* m_delete = nullptr;
    QList<KsButton*> m_buttons;
};
