#include "ui/requests/VelTicksRequest.h"

#include "session/SessionRecord.h"
#include "ui/requests/VelRequests.h"

#include <utility>

namespace VelTicksRequest {

namespace {

constexpr char kSlot[] = "ticks";

Reply Read(const std::string& code, const EngineApi::EngineReply& reply)
{
    Reply ticks;
    ticks.code = code;
    if (reply.kind == EngineApi::EngineReply::Unreachable)
        return ticks;
    // A refusal (HTTP 400 for an unknown code) carries its reason in the body too.
    ticks.known = reply.kind == EngineApi::EngineReply::Answered && EngineApi::ReadTicks(reply.body, ticks.items);
    if (!ticks.known)
        ticks.error = EngineApi::ReadError(reply.body);
    return ticks;
}

} // namespace

bool Send(QObject* receiver, const std::string& code, int count, Handler handler)
{
    return VelRequests::Engine(
        receiver, EngineApi::TicksRequest(SessionRecord::Instance(), code, count),
        [code, handler = std::move(handler)](const EngineApi::EngineReply& reply) { handler(Read(code, reply)); },
        kSlot);
}

} // namespace VelTicksRequest
