#pragma once

#include <QString>

#include "api/CounterApi.h"
#include "ui/kit/KsGridTable.h"
#include "ui/pages/VelCounterTablePage.h"

class QMenu;

// Funds and positions (section 持仓): the counter account's summary line
// and one row per holding, reloaded on every activation and on 刷新资金.
// A holding's row menu offers 买入, 卖出 and 查看K线; a double click on it
// is 卖出.
class CVelPositionPage final : public VelCounterTablePage {
    Q_OBJECT
public:
    explicit CVelPositionPage(QWidget* parent);

    static QString SummaryText(const CounterApi::AccountSummary& account);

signals:
    // An order for a holding: its code, the side, and its last price as
    // the row shows it (empty when the counter sent none).
    void OrderRequested(const QString& code, bool sell, const QString& price);
    void HistoryRequested(const QString& code);

protected:
    NetRequest Query(const SessionRecord& session) const override;
    void ShowAnswer(const std::string& body, const SessionRecord& session) override;
    void ForgetAnswer() override;

private:
    void FillRowMenu(QMenu& menu, int row);
    void RequestOrder(int row, bool sell);

    // The holdings of the last answer, one row each.
    KsGridTable<CounterApi::Position> m_table;
};
