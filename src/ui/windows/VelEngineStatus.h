#pragma once

#include "api/EngineApi.h"

#include <string>

// What the main window last learnt about the local quote engine, and the
// one line of text it shows for it. A poll that finds the same state as
// the last one reports no change, so a steady engine costs no drawing.
class CVelEngineStatus {
public:
    struct Change {
        bool changed = false;       // anything shown differs from the last poll
        bool onlineChanged = false; // the engine came or went
    };

    // Takes in the engine's reply to "/api/status": anything but an answer
    // (no connection, time limit, status outside 200..299) is offline.
    Change Take(const EngineApi::EngineReply& reply);
    // Takes in one answer: ok is the request's success flag, body its reply.
    Change Update(bool ok, const std::string& body);

    bool Online() const { return m_online; }
    bool LoggedIn() const { return m_loggedIn; }
    int SubCount() const { return m_subCount; }
    // Empty until the first poll.
    const std::string& Text() const { return m_text; }

private:
    bool m_online = false;
    bool m_loggedIn = false;
    int m_subCount = 0;
    std::string m_text;
};
