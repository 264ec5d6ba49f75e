#pragma once

#include "api/EngineApi.h"
#include "api/PriceAlert.h"

#include <string>
#include <string_view>
#include <vector>

// The trader's price alerts, as the INI key Alerts keeps them: entries
// joined by ";". An entry that does not read as an alert is not shown and
// never checked, but it is kept as it was and written back with the rest,
// so that nothing typed into the file by hand (or by a later version) is
// lost.
class PriceAlerts {
public:
    void Load(std::string_view text);
    // The alerts in their order, then the entries kept as they were.
    std::string Text() const;

    const std::vector<PriceAlert>& Items() const { return m_items; }
    void Add(PriceAlert alert);
    // Indices outside the list change nothing.
    void Remove(size_t index);
    void Rearm(size_t index);

    // The codes of the armed alerts, each once, in the order of the list:
    // the codes that must be quoted.
    std::vector<std::string> ArmedCodes() const;

    // Fires each armed alert whose code is quoted and whose condition the
    // quote meets, at `now` ("yyyy-mm-dd hh:mm:ss") and the quote's price.
    // The notices of those that fired, in the order of the list.
    std::vector<std::string> Check(const std::vector<EngineApi::QuoteItem>& quotes, const std::string& now);

private:
    std::vector<PriceAlert> m_items;
    std::vector<std::string> m_kept;
};
