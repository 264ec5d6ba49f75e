#pragma once

#include "api/PriceAlerts.h"

#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

// The program's price alerts, kept in the INI key Alerts and written at
// each change. Every quote reply is shown to them, whichever request it
// answers (the watchlist's, or the background one while 行情 is not in
// view): the alerts it meets fire, and Fired tells their notices.
class VelAlerts : public QObject {
    Q_OBJECT
public:
    // The program's one, made on first use as a child of the application
    // object; it reads Alerts then.
    static VelAlerts& Shared();

    // Reads Alerts again, dropping what was read before.
    void Load();
    const PriceAlerts& List() const { return m_alerts; }
    // Each change is written at once; false when the file could not be.
    bool Add(const PriceAlert& alert);
    bool Remove(size_t index);
    bool Rearm(size_t index);

    // The codes the quote requests must carry: those of the armed alerts.
    std::vector<std::string> Codes() const { return m_alerts.ArmedCodes(); }
    // The items of a quote reply: the armed alerts they meet fire.
    void CheckQuotes(const std::vector<EngineApi::QuoteItem>& items);

signals:
    void Changed();
    // The notices of the alerts one reply fired, in the order of the list.
    void Fired(const QStringList& notices);

private:
    using QObject::QObject;
    bool Save();

    PriceAlerts m_alerts;
};
