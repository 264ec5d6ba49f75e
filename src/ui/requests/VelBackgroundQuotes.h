#pragma once

#include "api/EngineApi.h"

#include <QObject>

#include <string>
#include <utility>
#include <vector>

// Codes that windows want quoted once a second whatever section is shown
// (the index strip's, the price alerts'), each source naming its own, and
// the one background quote request that carries them all together. While
// the watchlist refreshes in view, its own request carries them at its end
// instead and hands their quotes over here (Deliver, Undelivered), so they
// are asked once a second either way, never twice.
class VelBackgroundQuotes : public QObject {
    Q_OBJECT
public:
    explicit VelBackgroundQuotes(QObject* parent = nullptr);

    // The codes `source` wants quoted, in place of those it named before;
    // none withdraws it.
    void SetCodes(const std::string& source, std::vector<std::string> codes);
    // Every source's codes, each security once (SecurityCode::SameCode), in
    // the order the sources first named them.
    std::vector<std::string> Codes() const;

    // Sends the background request for Codes(). False when there are none,
    // or when the last one is still on its way (this turn is skipped).
    bool Request();

    // A quote reply that carried the codes came in: this request's or the
    // watchlist's. Its items (other codes' too) go to Quoted.
    void Deliver(const std::vector<EngineApi::QuoteItem>& items);
    // Such a request got no usable answer.
    void Undelivered();

signals:
    // Quotes for some or all of the codes; a code the engine does not know
    // has no item.
    void Quoted(const std::vector<EngineApi::QuoteItem>& items);
    // The last request for the codes brought no quotes.
    void Unquoted();

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> m_sources;
};
