#include "ui/requests/VelRequests.h"

#include "session/SessionRecord.h"
#include "ui/requests/QtNetBridge.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/requests/VelSessionEnd.h"

#include <QPointer>

#include <utility>

namespace {

// Hands the result to `apply` only while the session still points where the
// request went.
QtNetBridge::Handler WhileBaseStands(std::string base, std::function<std::string()> currentBase,
                                     QtNetBridge::Handler apply)
{
    return [base = std::move(base), currentBase = std::move(currentBase),
            apply = std::move(apply)](const NetResult& result) {
        if (currentBase() == base)
            apply(result);
    };
}

std::string EngineBase()
{
    return SessionRecord::Instance().EngineBaseUrl();
}

// The counter's address and the login in force: a reply for another
// session (logged out, logged in again, another account) answers nobody now.
std::string CounterSession()
{
    const SessionRecord& session = SessionRecord::Instance();
    return session.ApiBase + '\n' + session.Account + '\n' + session.Token;
}

QtNetBridge::Handler EngineApply(VelRequests::EngineHandler handler)
{
    return WhileBaseStands(EngineBase(), EngineBase, [handler = std::move(handler)](const NetResult& result) {
        handler(EngineApi::Classify(result));
    });
}

QtNetBridge::Handler CounterApply(CounterApi::Request kind, VelRequests::CounterHandler handler)
{
    return WhileBaseStands(CounterSession(), CounterSession,
                           [kind, handler = std::move(handler)](const NetResult& result) {
                               const CounterApi::CounterReply reply = CounterApi::Classify(kind, result);
                               handler(reply);
                               if (reply.kind == CounterApi::CounterReply::SessionEnded)
                                   VelSessionEnd::Shared().Report();
                           });
}

// Blocks the page's input until the reply is handled or dropped: the block
// ends before the handler runs, so that what the handler starts is not
// taken for the request still running.
void SendBlocking(QWidget* page, NetRequest request, QtNetBridge::Handler apply, VelInputBlock::Escape escape)
{
    QPointer<VelInputBlock> block = new VelInputBlock(page, escape);
    QtNetBridge::Shared().Request(page, std::move(request),
                                  [block, apply = std::move(apply)](const NetResult& result) {
                                      delete block.data();
                                      apply(result);
                                  });
}

} // namespace

namespace VelRequests {

void HoldWorker(bool held)
{
    QtNetBridge::Shared().HoldWorker(held);
}

bool Engine(QObject* receiver, NetRequest request, EngineHandler handler, const std::string& slot)
{
    return QtNetBridge::Shared().Request(receiver, std::move(request), EngineApply(std::move(handler)), slot);
}

bool EngineRead(QObject* receiver, NetRequest request, EngineReader read, EngineReadHandler handler,
                const std::string& slot)
{
    auto reader = [read = std::move(read)](const NetResult& result) {
        // Answered, as EngineApi::Classify has it.
        return result.ok ? read(result.body) : std::any();
    };
    auto apply = [base = EngineBase(), handler = std::move(handler)](NetResult& result, std::any& value) {
        if (EngineBase() == base)
            handler(EngineApi::Classify(std::move(result)), value);
    };
    return QtNetBridge::Shared().Request(receiver, std::move(request), std::move(reader), std::move(apply), slot);
}

bool Counter(QObject* receiver, CounterApi::Request kind, NetRequest request, CounterHandler handler,
             const std::string& slot)
{
    return QtNetBridge::Shared().Request(receiver, std::move(request), CounterApply(kind, std::move(handler)),
                                         slot);
}

void UserEngine(QWidget* page, NetRequest request, EngineHandler handler)
{
    SendBlocking(page, std::move(request), EngineApply(std::move(handler)), VelInputBlock::Escape::Ignored);
}

void UserCounter(QWidget* page, CounterApi::Request kind, NetRequest request, CounterHandler handler,
                 bool escapeWorks)
{
    SendBlocking(page, std::move(request), CounterApply(kind, std::move(handler)),
                 escapeWorks ? VelInputBlock::Escape::Works : VelInputBlock::Escape::Ignored);
}

} // namespace VelRequests
