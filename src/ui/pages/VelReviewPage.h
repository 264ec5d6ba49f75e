#pragma once

#include <vector>

#include "api/CounterApi.h"
#include "ui/kit/KsGridTable.h"
#include "ui/pages/VelCounterTablePage.h"

class QMenu;
class QPushButton;

// The fifth section (复盘): the orders the counter holds for the account,
// one row each, reloaded on every activation and on 刷新记录. A resting
// order can be withdrawn with 撤单, from the row's context menu or by a
// double click on it, each after one confirmation; the list then reloads.
// The menu's 查看K线 opens the security of the row on 合约.
class CVelReviewPage final : public VelCounterTablePage {
    Q_OBJECT
public:
    explicit CVelReviewPage(QWidget* parent);

    // The counter-table set-up, then the 撤单 button, the hidden fill
    // columns and the grid's double click and context menu.
    bool OnInitDialog() override;

signals:
    // The row menu's 查看K线 for the order of code.
    void HistoryRequested(const QString& code);

protected:
    NetRequest Query(const SessionRecord& session) const override;
    void ShowAnswer(const std::string& body, const SessionRecord& session) override;
    void ForgetAnswer() override;

private:
    // The order shown in `row` when it can be withdrawn, else null.
    const CounterApi::OrderRecord* CancellableAt(int row) const;
    void FollowSelection();
    void OfferInMenu(QMenu& menu, int row);
    // Asks first; a copy of the order is kept, so that a reload meanwhile
    // cannot change which order the answer withdraws.
    void AskToCancel(const CounterApi::OrderRecord& order);
    void SendCancel(const CounterApi::OrderRecord& order);

    QPushButton* m_cancel = nullptr;
    // The orders of the last answer, one row each; a row's actions take
    // the row's own order, however the grid sorts them.
    KsGridTable<CounterApi::OrderRecord> m_table;
};
