#pragma once

#include <QStringList>

#include "api/CounterApi.h"
#include "ui/pages/VelCounterTablePage.h"

// The fifth section (复盘): the orders the counter holds for the account,
// one row each, reloaded on every activation and on 刷新记录.
class CVelReviewPage final : public VelCounterTablePage {
    Q_OBJECT
public:
    explicit CVelReviewPage(QWidget* parent);

    // The eight cells of one order, in column order.
    static QStringList OrderCells(const CounterApi::OrderRecord& order);

protected:
    CounterApi::CounterReply Query(const SessionRecord& session) const override;
    void ShowAnswer(const std::string& body, const SessionRecord& session) override;
};
