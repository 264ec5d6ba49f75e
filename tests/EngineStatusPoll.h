#pragma once

#include "EndToEndWait.h"

#include "session/SessionRecord.h"
#include "ui/requests/VelRequests.h"
#include "ui/windows/VelEngineStatus.h"

#include <QObject>

#include <optional>

// One status poll as the main window sends it, to the session's engine,
// taken in by `status`; the change it made, or none when no reply came.
inline std::optional<CVelEngineStatus::Change> PollEngineStatus(CVelEngineStatus& status)
{
    QObject receiver;
    std::optional<CVelEngineStatus::Change> change;
    const bool sent = VelRequests::Engine(
        &receiver, EngineApi::StatusRequest(SessionRecord::Instance()),
        [&](const EngineApi::EngineReply& reply) { change = status.Take(reply); }, "status");
    if (sent)
        WaitUntil([&] { return change.has_value(); });
    return change;
}
