#pragma once

#include <QList>
#include <QStringList>

#include "api/CounterApi.h"
#include "ui/kit/KsPageBase.h"

class KsButton;
class KsGridCtrl;
class QResizeEvent;

// The fifth section (复盘): the orders the counter holds for the account,
// one row each. Reloaded on every activation and on 刷新记录, never on the
// tick. Failures show only in the summary line; the table then keeps the
// rows of the last successful refresh.
class CVelReviewPage final : public KsPageBase {
    Q_OBJECT
public:
    explicit CVelReviewPage(QWidget* parent);

    bool OnInitDialog() override;
    void OnPageActivated() override;

    void Refresh();

    // The eight cells of one order, in column order.
    static QStringList OrderCells(const CounterApi::OrderRecord& order);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetSummary(const QString& text);
    void Layout();

    KsGridCtrl* m_grid = nullptr;
    QList<KsButton*> m_buttons;
    bool m_refreshing = false;
};
