/*
 * Fills the placeholders of a card's text from the session record and configuration store as they
 * stand at the call, so a card filled earlier keeps its old values until Fill runs again.
 */
#include "ui/windows/VelSideCardText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "session/ConfigStore.h"
#include "session/SessionRecord.h"

QString VelSideCardText::Fill(const char* text)
{
    QString filled = QString::fromUtf8(text);
    if (filled.contains(QLatin1String("{engine}"))) {
        const SessionRecord& session = SessionRecord::Instance();
        filled.replace(QLatin1String("{engine}"),
                       QStringLiteral("%1:%2").arg(QString::fromStdString(session.EngineHost)).arg(session.QuotePort));
    }
    if (filled.contains(QLatin1String("{ini}")))
        filled.replace(QLatin1String("{ini}"), IniPlace(QString::fromStdString(ConfigStore::Instance().Path()),
                                                        QCoreApplication::applicationDirPath(), QDir::homePath()));
    return filled;
}

QString VelSideCardText::IniPlace(const QString& iniPath, const QString& programDir, const QString& home)
{
    const QFileInfo ini(iniPath);
    const QString folder = ini.absolutePath();
    // Both folders are made absolute first, so a relative programDir still matches.
    if (folder == QDir(programDir).absolutePath())
        return QStringLiteral("程序同目录 %1").arg(ini.fileName());
    // The slash after home keeps /home/annex from counting as inside /home/ann; /home/ann/cfg
    // becomes ~/cfg, while home itself is shown in full.
    const QString shown = folder.startsWith(home + u'/') ? u'~' + folder.mid(home.size()) : folder;
    return QStringLiteral("\n%1/\n%2").arg(shown, ini.fileName());
}
