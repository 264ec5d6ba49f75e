#include "ui/windows/VelSecurityFeed.h"

#include "api/SecurityListCache.h"
#include "session/SessionRecord.h"
#include "ui/requests/VelRequests.h"

CVelSecurityFeed::CVelSecurityFeed(QObject* parent) : QObject(parent)
{
    std::string cached;
    if (SecurityListCache::Load(cached))
        Take(cached);
}

bool CVelSecurityFeed::Take(const std::string& body)
{
    std::vector<EngineApi::SecurityItem> items;
    if (!EngineApi::ReadSecurities(body, items) || items.empty())
        return false;
    m_directory.Assign(std::move(items));
    emit ListChanged();
    return true;
}

bool CVelSecurityFeed::EngineAnswered()
{
    const SessionRecord& session = SessionRecord::Instance();
    const std::string base = session.EngineBaseUrl();
    if (base == m_askedBase)
        return false;
    return VelRequests::Engine(
        this, EngineApi::SecuritiesRequest(session),
        [this, base](const EngineApi::EngineReply& reply) {
            if (reply.kind == EngineApi::EngineReply::Unreachable)
                return; // asked again when the engine next answers
            m_askedBase = base;
            if (reply.kind == EngineApi::EngineReply::Answered && Take(reply.body))
                SecurityListCache::Save(reply.body);
        },
        "securities");
}
