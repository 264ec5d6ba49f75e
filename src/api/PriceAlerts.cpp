/*
 * Holds the alerts in two lists: those that parsed, and the raw text of those that did not. Load
 * splits the INI value into both, and Text joins them again with the parsed ones first, so a
 * refused entry that stood between two alerts moves to the end. Check marks an alert as fired and
 * skips it from then on, until Rearm clears the mark.
 */
#include "api/PriceAlerts.h"

#include "api/SecurityCode.h"

#include <algorithm>

void PriceAlerts::Load(std::string_view text)
{
    m_items.clear();
    m_kept.clear();
    size_t from = 0;
    while (from <= text.size()) {
        // Without a further ';' find gives npos, which min cuts to the text's length. "a;b" yields
        // [0,1) and [2,3); from is then 4, past the size of 3, and the loop ends.
        const size_t at = std::min(text.find(';', from), text.size());
        const std::string_view entry = text.substr(from, at - from);
        from = at + 1;
        // Empty pieces, as in ";;", are dropped and so not written back.
        if (entry.empty())
            continue;
        if (std::optional<PriceAlert> alert = PriceAlert::Parse(entry))
            m_items.push_back(std::move(*alert));
        else
            m_kept.emplace_back(entry);
    }
}

std::string PriceAlerts::Text() const
{
    std::string text;
    const auto append = [&text](const std::string& entry) {
        if (!text.empty())
            text += ';';
        text += entry;
    };
    for (const PriceAlert& alert : m_items)
        append(alert.Format());
    for (const std::string& entry : m_kept)
        append(entry);
    return text;
}

void PriceAlerts::Add(PriceAlert alert)
{
    m_items.push_back(std::move(alert));
}

void PriceAlerts::Remove(size_t index)
{
    if (index < m_items.size())
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

void PriceAlerts::Rearm(size_t index)
{
    if (index >= m_items.size())
        return;
    PriceAlert& alert = m_items[index];
    alert.fired = false;
    alert.firedAt.clear();
    alert.firedPrice = 0;
}

std::vector<std::string> PriceAlerts::ArmedCodes() const
{
    std::vector<std::string> codes;
    for (const PriceAlert& alert : m_items) {
        if (!alert.fired && std::find(codes.begin(), codes.end(), alert.code) == codes.end())
            codes.push_back(alert.code);
    }
    return codes;
}

std::vector<std::string> PriceAlerts::Check(const std::vector<EngineApi::QuoteItem>& quotes, const std::string& now)
{
    std::vector<std::string> notices;
    for (PriceAlert& alert : m_items) {
        if (alert.fired)
            continue;
        // Compared by SameCode, since a quote may spell sh600000 as "600000" or "SH600000".
        const auto quote = std::find_if(quotes.begin(), quotes.end(), [&alert](const EngineApi::QuoteItem& item) {
            return SecurityCode::SameCode(item.code, alert.code);
        });
        if (quote == quotes.end() || !alert.Met(quote->last, quote->pre_close))
            continue;
        alert.fired = true;
        alert.firedAt = now;
        alert.firedPrice = quote->last;
        notices.push_back(alert.Notice(quote->name, quote->last, quote->pre_close));
    }
    return notices;
}
