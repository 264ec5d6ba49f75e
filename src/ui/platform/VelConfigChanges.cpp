/*
 * Registers one listener with the settings store and re-emits each write it announces as Written.
 */
#include "ui/platform/VelConfigChanges.h"

#include "session/ConfigStore.h"

VelConfigChanges& VelConfigChanges::Instance()
{
    static VelConfigChanges changes;
    return changes;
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
    // The listener captures this, so it is withdrawn before the object goes.
    ConfigStore::Instance().StopListening(m_listener);
}
