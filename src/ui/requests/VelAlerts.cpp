#include "ui/requests/VelAlerts.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"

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
    emit Changed();
}

bool VelAlerts::Add(const PriceAlert& alert)
{
    m_alerts.Add(alert);
    return Save();
}

bool VelAlerts::Remove(size_t index)
{
    m_alerts.Remove(index);
    return Save();
}

bool VelAlerts::Rearm(size_t index)
{
    m_alerts.Rearm(index);
    return Save();
}

void VelAlerts::CheckQuotes(const std::vector<EngineApi::QuoteItem>& items)
{
    const std::string now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    const std::vector<std::string> fired = m_alerts.Check(items, now);
    if (fired.empty())
        return;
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
