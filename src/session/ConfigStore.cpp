/*
 * Gives typed access to the settings in one INI file, with IniFile doing the reading and writing.
 * Text is the base form: the integer and boolean setters format their value and pass it to
 * SetString, and GetBool goes through GetInt. The path is the only state, so it must be set before
 * settings are used, and a new path applies from the next call.
 */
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
    // The default travels as 1 or 0 and counts only for a missing key: a stored "true" has no
    // leading digits, reads as 0 and gives false even when def is true.
    return GetInt(section, key, def ? 1 : 0) != 0;
}

bool ConfigStore::SetString(const std::string& section, const std::string& key,
                            const std::string& value)
{
    return IniFile::Write(m_path, section, key, value);
}

bool ConfigStore::SetInt(const std::string& section, const std::string& key, int value)
{
    return SetString(section, key, std::to_string(value));
}

bool ConfigStore::SetBool(const std::string& section, const std::string& key, bool value)
{
    return SetString(section, key, value ? "1" : "0");
}
