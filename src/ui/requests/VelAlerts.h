#pragma once

#include "api/PriceAlerts.h"

#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

class VelBackgroundQuotes;

// The program's price alerts, kept in the INI key Alerts and written at
// each change. Their codes ride the background quote request (the
// watchlist's, while it is in view), and every reply it delivers is shown
// to them: the alerts it meets fire, and Fired tells their notices. An
// alert set or armed again is checked at once against the last quote of
// its code, so a market that stands still fires it too.
class VelAlerts : public QObject {
    Q_OBJECT
public:
    // The program's one, made on first use as a child of the application
    // object; it reads Alerts then.
    static VelAlerts& Shared();

    // Reads Alerts again, dropping what was read and quoted before.
    void Load();
    const PriceAlerts& List() const { return m_alerts; }
    // Each change is written at once; false when the file could not be.
    bool Add(const PriceAlert& alert);
    bool Remove(size_t index);
    bool Rearm(size_t index);

    // The codes the quote requests must carry: those of the armed alerts.
    std::vector<std::string> Codes() const { return m_alerts.ArmedCodes(); }
    // Puts the codes on `quotes`, kept up to date, and checks every reply
    // it delivers, for as long as it lives.
    void Ride(VelBackgroundQuotes& quotes);
    // The items of a quote reply: the armed alerts they meet fire.
    void CheckQuotes(const std::vector<EngineApi::QuoteItem>& items);

signals:
    void Changed();
    // The notices of the alerts one reply fired, in the order of the list.
    void Fired(const QStringList& notices);

private:
    using QObject::QObject;
    bool Save();
    void Fire(const std::vector<EngineApi::QuoteItem>& items);

    PriceAlerts m_alerts;
    // The last quote of each code an alert is on.
    std::vector<EngineApi::QuoteItem> m_lastQuotes;
};
