#pragma once

#include <QString>

#include "api/CounterApi.h"
#include "ui/kit/KsGridTable.h"
#include "ui/pages/VelCounterTablePage.h"

// Funds and positions (section 持仓): the counter account's summary line
// and one row per holding, reloaded on every activation and on 刷新资金.
class CVelPositionPage final : public VelCounterTablePage {
    Q_OBJECT
public:
    explicit CVelPositionPage(QWidget* parent);

    static QString SummaryText(const CounterApi::AccountSummary& account);

protected:
    NetRequest Query(const SessionRecord& session) const override;
    void ShowAnswer(const std::string& body, const SessionRecord& session) override;
    void ForgetAnswer() override;

private:
    // The holdings of the last answer, one row each.
    KsGridTable<CounterApi::Position> m_table;
};
