#pragma once

#include "api/CounterApi.h"
#include "api/SecurityDirectory.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

// Orders that report themselves. While logged in (and OrderNotices is on)
// the order list is asked for in the background every 3 s, in a slot of its
// own, so a poll still out when the next is due makes that one skip. The
// first list of a login is the baseline; after it, each order that was
// filled, withdrawn or rejected since the last list, here or elsewhere, is
// told once by Changed, with the name the securities list gives the code.
class CVelOrderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 3000;

    CVelOrderWatch(QObject* parent, const SecurityDirectory& securities);

    // One poll now, as the timer sends it.
    void Poll();

signals:
    // The notices of one list, in the counter's order of the orders.
    void Changed(const QStringList& notices);

private:
    void OnReply(const CounterApi::CounterReply& reply);

    const SecurityDirectory& m_securities;
    QTimer m_timer;
    // The login the baseline belongs to (address, account and token).
    std::string m_login;
    std::optional<std::vector<CounterApi::OrderRecord>> m_last;
};
