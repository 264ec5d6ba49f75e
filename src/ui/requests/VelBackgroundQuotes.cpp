/*
 * Merges the codes named by several sources into one engine request and turns its outcome into a
 * signal. Request builds the list afresh through Codes on each call and sends it under one fixed
 * slot. The reply ends in Deliver or Undelivered, the same two entry points that serve a request
 * sent elsewhere for these codes.
 */
#include "ui/requests/VelBackgroundQuotes.h"

#include "api/SecurityCode.h"
#include "session/SessionRecord.h"
#include "ui/requests/VelRequests.h"

#include <algorithm>

namespace {

constexpr char kSlot[] = "background-quotes";

} // namespace

VelBackgroundQuotes::VelBackgroundQuotes(QObject* parent) : QObject(parent) {}

void VelBackgroundQuotes::SetCodes(const std::string& source, std::vector<std::string> codes)
{
    const auto it = std::find_if(m_sources.begin(), m_sources.end(), [&](const auto& s) { return s.first == source; });
    if (codes.empty()) {
        if (it != m_sources.end())
            m_sources.erase(it);
    } else if (it != m_sources.end()) {
        // Replaced in place, so the source keeps its position; one that was withdrawn and names
        // codes again goes to the end.
        it->second = std::move(codes);
    } else {
        m_sources.emplace_back(source, std::move(codes));
    }
}

std::vector<std::string> VelBackgroundQuotes::Codes() const
{
    std::vector<std::string> codes;
    for (const auto& [source, named] : m_sources) {
        for (const std::string& code : named) {
            // SameCode decides equality, not the string. Sources naming A, B and then B, C give A,
            // B, C, with B spelled as the first source wrote it.
            const bool listed = std::any_of(codes.begin(), codes.end(),
                                            [&](const std::string& c) { return SecurityCode::SameCode(c, code); });
            if (!listed)
                codes.push_back(code);
        }
    }
    return codes;
}

bool VelBackgroundQuotes::Request()
{
    const std::vector<std::string> codes = Codes();
    if (codes.empty())
        return false;
    return VelRequests::Engine(
        this, EngineApi::QuotesRequest(SessionRecord::Instance(), codes),
        [this](const EngineApi::EngineReply& reply) {
            std::vector<EngineApi::QuoteItem> items;
            if (reply.kind == EngineApi::EngineReply::Answered && EngineApi::ReadQuoteItems(reply.body, items))
                Deliver(items);
            else
                Undelivered();
        },
        kSlot);
}

void VelBackgroundQuotes::Deliver(const std::vector<EngineApi::QuoteItem>& items)
{
    emit Quoted(items);
}

void VelBackgroundQuotes::Undelivered()
{
    emit Unquoted();
}
