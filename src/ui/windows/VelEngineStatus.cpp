/*
 * Turns each poll of the quote engine into a remembered state and a status line, and reports what
 * moved. Take reduces a reply to a flag and a body; Update compares them with the stored fields,
 * which are overwritten only on a difference.
 */
#include "ui/windows/VelEngineStatus.h"

#include <string>

namespace {

std::string StatusText(bool ok, bool loggedIn, int count)
{
    if (!ok)
        return "行情引擎未连接";
    return std::string("引擎运行中 · ") + (loggedIn ? "TDX 已登录" : "HTTP 兜底") + " · 订阅 "
        + std::to_string(count) + " 支";
}

} // namespace

CVelEngineStatus::Change CVelEngineStatus::Take(const EngineApi::EngineReply& reply)
{
    return Update(reply.kind == EngineApi::EngineReply::Answered, reply.body);
}

CVelEngineStatus::Change CVelEngineStatus::Update(bool ok, const std::string& body)
{
    EngineApi::EngineStatus status;
    if (ok)
        status = EngineApi::ReadStatus(body);
    std::string text = StatusText(ok, status.logged_in, status.sub_count);

    Change change;
    // The first poll counts as a change even when offline, because m_text is still empty then;
    // onlineChanged stays false in that case.
    if (ok == m_online && status.logged_in == m_loggedIn && status.sub_count == m_subCount
        && text == m_text)
        return change;

    change.changed = true;
    change.onlineChanged = ok != m_online;
    m_online = ok;
    m_loggedIn = status.logged_in;
    m_subCount = status.sub_count;
    m_text = std::move(text);
    return change;
}
