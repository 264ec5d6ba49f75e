/*
 * Checks a list of price alerts against incoming quotes and stores the list after each change.
 * Ride closes the loop: Changed sends the armed codes to the quote source, whose replies come back
 * through CheckQuotes, which remembers them and hands them to Fire. When an alert fires, the save
 * emits Changed again, so the codes to be quoted are renewed as well.
 */
#include "ui/requests/VelAlerts.h"

#include "api/SecurityCode.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "ui/requests/VelBackgroundQuotes.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>

VelAlerts& VelAlerts::Shared()
{
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    // Kept on the application object, like the network bridge, so that a
    // test's new application gets a new one.
    auto* shared = app->findChild<VelAlerts*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shared) {
        shared = new VelAlerts(app);
        shared->Load();
    }
    return *shared;
}

void VelAlerts::Load()
{
    m_alerts.Load(ConfigStore::Instance().GetString(IniKeys::kAlerts));
    m_lastQuotes.clear();
    emit Changed();
}

bool VelAlerts::Add(const PriceAlert& alert)
{
    m_alerts.Add(alert);
    const bool written = Save();
    // The remembered quotes cover only codes that had an alert when they were quoted; for a newly
    // watched code the first check waits for the next reply.
    Fire(m_lastQuotes);
    return written;
}

bool VelAlerts::Remove(size_t index)
{
    m_alerts.Remove(index);
    return Save();
}

bool VelAlerts::Rearm(size_t index)
{
    m_alerts.Rearm(index);
    const bool written = Save();
    Fire(m_lastQuotes);
    return written;
}

void VelAlerts::Ride(VelBackgroundQuotes& quotes)
{
    const char* const source = "alerts";
    quotes.SetCodes(source, Codes());
    // With &quotes as the context object the connection ends when it does, so the captured
    // reference is not used afterwards.
    connect(this, &VelAlerts::Changed, &quotes, [this, &quotes, source] { quotes.SetCodes(source, Codes()); });
    connect(&quotes, &VelBackgroundQuotes::Quoted, this, &VelAlerts::CheckQuotes);
}

void VelAlerts::CheckQuotes(const std::vector<EngineApi::QuoteItem>& items)
{
    // Replies can carry other codes too. A quote is kept if its code has an alert, armed or not,
    // because Rearm checks against it.
    const auto alerted = [this](const std::string& code) {
        const std::vector<PriceAlert>& alerts = m_alerts.Items();
        return std::any_of(alerts.begin(), alerts.end(),
                           [&code](const PriceAlert& alert) { return SecurityCode::SameCode(alert.code, code); });
    };
    for (const EngineApi::QuoteItem& item : items) {
        if (!alerted(item.code))
            continue;
        const auto kept = std::find_if(m_lastQuotes.begin(), m_lastQuotes.end(), [&item](const EngineApi::QuoteItem& q) {
            return SecurityCode::SameCode(q.code, item.code);
        });
        if (kept != m_lastQuotes.end())
            *kept = item;
        else
            m_lastQuotes.push_back(item);
    }
    Fire(items);
}

void VelAlerts::Fire(const std::vector<EngineApi::QuoteItem>& items)
{
    const std::string now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    const std::vector<std::string> fired = m_alerts.Check(items, now);
    if (fired.empty())
        return;
    // The result is not looked at: a failed write does not hold back the notices.
    Save();
    QStringList notices;
    for (const std::string& notice : fired)
        notices << QString::fromStdString(notice);
    emit Fired(notices);
}

bool VelAlerts::Save()
{
    const bool written = ConfigStore::Instance().SetString(IniKeys::kAlerts, m_alerts.Text());
    emit Changed();
    return written;
}
