#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "api/CounterApi.h"
#include "ui/kit/KsPageBase.h"

class KsButton;
class KsGridCtrl;
class QResizeEvent;

// Funds and positions (section 持仓): the counter account's summary line
// and one row per holding, reloaded on every activation and on 刷新资金.
class CVelPositionPage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelPositionPage(QWidget* parent);

    bool OnInitDialog() override;
    // Refreshes.
    void OnPageActivated() override;

    // Reads the account from the counter; does nothing while a refresh of
    // this page is already running.
    void Refresh();

    // pnl against the cost of the holding, in percent; 0 without a cost.
    static double ProfitRatio(const CounterApi::Position& position);
    // The nine cells of one holding's row.
    static QStringList PositionCells(const CounterApi::Position& position);
    static QString SummaryText(const CounterApi::AccountSummary& account);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetSummary(const QString& text);
    void Layout();

    KsGridCtrl* m_grid = nullptr;
    QList<KsButton*> m_buttons;
    bool m_refreshing = false;
};
