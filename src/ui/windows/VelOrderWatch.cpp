/*
 * Polls the counter's order list on a timer and turns the differences between two successive lists
 * into notices. Poll checks that polling is wanted and which login it is for, then sends the
 * request; OnReply compares the answer with the list kept in m_last and replaces it. An empty
 * m_last means there is nothing to compare with yet.
 */
#include "ui/windows/VelOrderWatch.h"

#include "api/OrderNotices.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/requests/VelRequests.h"

namespace {

const char* const kSlot = "order-watch";

} // namespace

CVelOrderWatch::CVelOrderWatch(QObject* parent, const SecurityDirectory& securities)
    : QObject(parent), m_securities(securities)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CVelOrderWatch::Poll);
    // The first poll comes one full interval after construction, not at once.
    m_timer.start();
}

void CVelOrderWatch::Poll()
{
    const SessionRecord& session = SessionRecord::Instance();
    if (!session.HasCounterLogin() || !ConfigStore::Instance().GetBool(IniKeys::kOrderNotices)) {
        // Switched on again, or logged in again, it starts from a new baseline.
        m_login.clear();
        m_last.reset();
        return;
    }
    // A change in address, account or token gives another key, so orders of two logins are not
    // compared with each other.
    const std::string login = session.ApiBase + '\n' + session.Account + '\n' + session.Token;
    if (login != m_login) {
        m_login = login;
        m_last.reset();
    }
    VelRequests::Counter(this, CounterApi::Request::Orders, CounterApi::OrdersRequest(session),
                         [this](const CounterApi::CounterReply& reply) { OnReply(reply); }, kSlot);
}

void CVelOrderWatch::OnReply(const CounterApi::CounterReply& reply)
{
    // A failed poll leaves the old list in place, so the next accepted one still shows what
    // changed in between.
    if (reply.kind != CounterApi::CounterReply::Accepted)
        return;
    std::vector<CounterApi::OrderRecord> orders = CounterApi::ReadOrders(reply.body);
    if (m_last) {
        QStringList notices;
        const auto nameOf = [this](const std::string& code) {
            const SecurityDirectory::Item* item = m_securities.Find(code);
            // A code the directory lacks gives an empty name.
            return item ? item->name : std::string();
        };
        for (const std::string& notice : OrderNotices::Changes(*m_last, orders, nameOf))
            notices.push_back(QString::fromStdString(notice));
        if (!notices.isEmpty())
            emit Changed(notices);
    }
    // Replaced only after the comparison, which needs both lists.
    m_last = std::move(orders);
}
