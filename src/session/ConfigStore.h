#pragma once

#include <functional>
#include <map>
#include <string>

#include "session/IniKey.h"

// The one settings store of the program: the INI file whose path start-up
// sets. Every read goes to the file and every write replaces the file at
// once, so nothing is cached and nothing is written at exit. While the path
// is empty every read returns its default and every write does nothing.
//
// Text is UTF-8 both ways; a file written by the older Windows terminal in
// GBK is read as GBK and stays GBK on writes.
//
// The keys, their types and defaults are in session/IniKeys.h. Each write
// is announced to the listeners, so whoever shows a setting follows it.
class ConfigStore {
public:
    // A key was written with value: (section, key, value). It is announced
    // even when the file could not be written, since the value is in
    // effect for this run all the same.
    using Listener = std::function<void(const std::string&, const std::string&, const std::string&)>;

    static ConfigStore& Instance();

    void SetPath(const std::string& path);
    const std::string& Path() const;

    // Removes the temporary files that writers killed in the middle of a
    // write left beside the file, once they are a minute old.
    void RemoveStaleTemporaryFiles() const;

    // The value text, or def when the key is missing. A key present with an
    // empty value gives empty, not def.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def = "") const;
    // The leading decimal digits of the value (0 when it starts with
    // anything else), or def when the key is missing.
    int GetInt(const std::string& section, const std::string& key, int def) const;
    // GetInt with the default 1 or 0; true when the result is not 0.
    bool GetBool(const std::string& section, const std::string& key, bool def) const;
    // A value text read as GetBool reads it.
    static bool BoolOf(const std::string& value);

    // Each returns true when the file was written. False when the path is
    // empty, the value holds a line break, or the file could not be replaced;
    // the old file is then left as it was.
    bool SetString(const std::string& section, const std::string& key, const std::string& value);
    bool SetInt(const std::string& section, const std::string& key, int value);
    bool SetBool(const std::string& section, const std::string& key, bool value);

    // The same for a declared key, with its fallback as the default.
    std::string GetString(const IniKey& key) const;
    int GetInt(const IniKey& key) const;
    bool GetBool(const IniKey& key) const;
    bool SetString(const IniKey& key, const std::string& value);
    bool SetInt(const IniKey& key, int value);
    bool SetBool(const IniKey& key, bool value);

    // Calls listener after every write from now on, until StopListening
    // with the id returned.
    int Listen(Listener listener);
    void StopListening(int id);

private:
    ConfigStore() = default;

    std::string m_path;
    std::map<int, Listener> m_listeners;
    int m_lastListener = 0;
};
