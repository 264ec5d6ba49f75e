#include "ui/windows/VelSecurityFeed.h"

#include "api/SecurityListCache.h"
#include "session/SessionRecord.h"
#include "ui/requests/VelRequests.h"

#include <QMetaObject>

#include <memory>

namespace {

// The directory of a list's body; null when it holds no securities. Reading
// and indexing thousands of them takes longer than a frame lasts, so it is
// done off the user-interface thread.
std::shared_ptr<SecurityDirectory> DirectoryOf(const std::string& body)
{
    std::vector<EngineApi::SecurityItem> items;
    if (!EngineApi::ReadSecurities(body, items) || items.empty())
        return nullptr;
    auto directory = std::make_shared<SecurityDirectory>();
    directory->Assign(std::move(items));
    return directory;
}

} // namespace

CVelSecurityFeed::CVelSecurityFeed(QObject* parent) : QObject(parent)
{
    // The cache is read on a thread of its own while the window is built
    // and painted. Its result is posted to this object alone, which joins
    // the thread before it goes: nothing is posted after that, and what was
    // posted goes with the object.
    m_cacheReader = std::thread([this, path = SecurityListCache::Path()] {
        std::string cached;
        std::shared_ptr<SecurityDirectory> directory =
            SecurityListCache::Load(path, cached) ? DirectoryOf(cached) : nullptr;
        if (!directory)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, directory] {
                // The engine's list, once in, is newer than the cache.
                if (!m_fresh)
                    Take(std::move(*directory));
            },
            Qt::QueuedConnection);
    });
}

CVelSecurityFeed::~CVelSecurityFeed()
{
    m_cacheReader.join();
}

void CVelSecurityFeed::Take(SecurityDirectory directory)
{
    m_directory = std::move(directory);
    emit ListChanged();
}

bool CVelSecurityFeed::EngineAnswered()
{
    const SessionRecord& session = SessionRecord::Instance();
    const std::string base = session.EngineBaseUrl();
    if (base == m_askedBase)
        return false;
    return VelRequests::EngineRead(
        this, EngineApi::SecuritiesRequest(session),
        [](const std::string& body) { return std::any(DirectoryOf(body)); },
        [this, base](const EngineApi::EngineReply& reply, std::any& read) {
            if (reply.kind == EngineApi::EngineReply::Unreachable)
                return; // asked again when the engine next answers
            m_askedBase = base;
            const auto* directory = std::any_cast<std::shared_ptr<SecurityDirectory>>(&read);
            if (reply.kind != EngineApi::EngineReply::Answered || !directory || !*directory)
                return;
            m_fresh = true;
            Take(std::move(**directory));
            SecurityListCache::Save(reply.body);
        },
        "securities");
}
