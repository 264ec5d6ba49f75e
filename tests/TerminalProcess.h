#pragma once

#include "support/TempDir.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// Starts the built terminal at `bin` as a user starts it, on the Qt platform
// given, with its configuration, data and runtime directories under `home`
// (the runtime one private, as a real one is: the terminal keeps its
// single-instance lock there only then). Its output goes to the test's.
inline void StartTerminal(QProcess& terminal, const TempDir& home, const std::string& bin, const QStringList& args,
                          const QString& platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.File("runtime")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.File("config")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home.File("data")));
    env.insert("XDG_CACHE_HOME", QString::fromStdString(home.File("cache")));
    std::filesystem::create_directories(home.File("runtime"));
    std::filesystem::permissions(home.File("runtime"), std::filesystem::perms::owner_all);
    terminal.setProcessEnvironment(env);
    terminal.setProcessChannelMode(QProcess::ForwardedChannels);
    terminal.start(QString::fromStdString(bin), args);
    ASSERT_TRUE(terminal.waitForStarted());
}

// Ends a terminal the test left running: a failed assertion returns before
// the test's own close.
inline void KillTerminal(QProcess& terminal)
{
    if (terminal.state() != QProcess::NotRunning) {
        terminal.kill();
        terminal.waitForFinished();
    }
}
