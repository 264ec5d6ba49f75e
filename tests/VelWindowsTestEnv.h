#pragma once

#include "platform/TokenVault.h"
#include "session/ConfigStore.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"
#include "ui/kit/KsTheme.h"

#include <gtest/gtest.h>

#include <string>

// Each window test gets its own INI file and key file in a fresh directory,
// a session as a fresh start leaves it, and the dark theme.
class VelWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigStore::Instance().SetPath(m_dir.File("VelmoraStockAgent.ini"));
        TokenVault::Instance().SetKeyPath(m_dir.File("key/token.key"));
        SessionRecord& session = SessionRecord::Instance();
        session.Account.clear();
        session.Token.clear();
        session.SetApiBase("");
        session.SetEngineAddress("127.0.0.1", m_noEngine.Port());
        KsTheme::SetDark(true);
    }

    void WriteIni(const std::string& text) { WriteFileBytes(ConfigStore::Instance().Path(), text); }

    static std::string Ini(const char* section, const char* key)
    {
        return ConfigStore::Instance().GetString(section, key, "<missing>");
    }

    TempDir m_dir;
    ClosedPort m_noEngine;
};
