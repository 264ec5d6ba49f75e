#pragma once

#include "api/SecurityDirectory.h"

#include <QObject>

#include <string>
#include <thread>

// Keeps the list of securities the search looks in: read from the cache at
// start (on a thread of its own: it is there soon after the first frame), then
// asked of the quote engine in the background once the engine answers, and
// again whenever it answers at another address. A fresh list
// replaces the one in memory and the cache. An engine without the list
// (HTTP 404, or any other refusal) is not asked again until the address
// changes; the search then works on typed codes and the cached list alone.
class CVelSecurityFeed : public QObject {
    Q_OBJECT
public:
    explicit CVelSecurityFeed(QObject* parent = nullptr);
    ~CVelSecurityFeed() override;

    const SecurityDirectory& Directory() const { return m_directory; }

    // The engine at the session's address has just answered a request.
    // True when that sent the request for the list.
    bool EngineAnswered();
    // The engine address whose list is in, or which refused it; empty
    // before any answer.
    const std::string& AskedBase() const { return m_askedBase; }

signals:
    void ListChanged();

private:
    void Take(SecurityDirectory directory);

    SecurityDirectory m_directory;
    // The engine's list is in: a cache read late is older.
    bool m_fresh = false;
    std::thread m_cacheReader;
    // The engine address the list was last fetched from, or refused at.
    std::string m_askedBase;
};
