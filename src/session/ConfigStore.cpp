#include "session/ConfigStore.h"

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

ConfigStore& ConfigStore::Instance()
{
    static ConfigStore store;
    return store;
}

void ConfigStore::SetPath(const std::string& path)
{
    m_path = path;
}

const std::string& ConfigStore::Path() const
{
    return m_path;
}

void ConfigStore::RemoveStaleTemporaryFiles() const
{
    // A write takes well under a second; a minute leaves any other process
    // that writes the file right now its own temporary file.
    AtomicFile::RemoveStaleTemporaries(m_path, std::chrono::minutes(1));
}

std::string ConfigStore::GetString(const std::string& section, const std::string& key,
                                   const std::string& def) const
{
    std::string value;
    return IniFile::Read(m_path, section, key, value) ? value : def;
}

int ConfigStore::GetInt(const std::string& section, const std::string& key, int def) const
{
    std::string value;
    return IniFile::Read(m_path, section, key, value) ? IniFile::LeadingInt(value) : def;
}

bool ConfigStore::GetBool(const std::string& section, const std::string& key, bool def) const
{
    std::string value;
    return IniFile::Read(m_path, section, key, value) ? BoolOf(value) : def;
}

bool ConfigStore::BoolOf(const std::string& value)
{
    return IniFile::LeadingInt(value) != 0;
}

bool ConfigStore::SetString(const std::string& section, const std::string& key,
                            const std::string& value)
{
    const bool written = IniFile::Write(m_path, section, key, value);
    // A listener may stop listening, or start, while it hears of the write.
    const std::map<int, Listener> listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        listener(section, key, value);
    return written;
}

bool ConfigStore::SetInt(const std::string& section, const std::string& key, int value)
{
    return SetString(section, key, std::to_string(value));
}

bool ConfigStore::SetBool(const std::string& section, const std::string& key, bool value)
{
    return SetString(section, key, value ? "1" : "0");
}

std::string ConfigStore::GetString(const IniKey& key) const
{
    return GetString(key.section, key.name, key.fallback);
}

int ConfigStore::GetInt(const IniKey& key) const
{
    return GetInt(key.section, key.name, key.FallbackNumber());
}

bool ConfigStore::GetBool(const IniKey& key) const
{
    return GetBool(key.section, key.name, key.FallbackNumber() != 0);
}

bool ConfigStore::SetString(const IniKey& key, const std::string& value)
{
    return SetString(key.section, key.name, value);
}

bool ConfigStore::SetInt(const IniKey& key, int value)
{
    return SetInt(key.section, key.name, value);
}

bool ConfigStore::SetBool(const IniKey& key, bool value)
{
    return SetBool(key.section, key.name, value);
}

int ConfigStore::Listen(Listener listener)
{
    m_listeners.emplace(++m_lastListener, std::move(listener));
    return m_lastListener;
}

void ConfigStore::StopListening(int id)
{
    m_listeners.erase(id);
}
