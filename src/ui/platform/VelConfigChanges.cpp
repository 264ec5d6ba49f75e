#include "ui/platform/VelConfigChanges.h"

#include "session/ConfigStore.h"

VelConfigChanges& VelConfigChanges::Instance()
{
    static VelConfigChanges changes;
    return changes;
}

bool VelConfigChanges::Is(const IniKey& key, const std::string& section, const std::string& name)
{
    return section == key.section && name == key.name;
}

VelConfigChanges::VelConfigChanges()
    : m_listener(ConfigStore::Instance().Listen(
          [this](const std::string& section, const std::string& key, const std::string& value) {
              emit Written(section, key, value);
          }))
{
}

VelConfigChanges::~VelConfigChanges()
{
    ConfigStore::Instance().StopListening(m_listener);
}
