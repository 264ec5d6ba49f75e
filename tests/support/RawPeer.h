#pragma once

#include "support/LoopbackListener.h"

#include <mutex>
#include <string>
#include <vector>

// A TCP peer on 127.0.0.1, on a port the kernel chooses, that plays the
// same script on every connection it accepts (one connection at a time):
// it can answer well, answer garbage, stall, trickle, cut a body short or
// reset. When the script ends the connection is closed normally.
class RawPeer {
public:
    struct Step {
        enum Kind { Read, Send, Trickle, Repeat, Pause, Reset, Hold };
        Kind kind;
        std::string bytes;
        int ms = 0;
    };

    // Reads one HTTP request (headers and a Content-Length body) and
    // records its bytes.
    static Step Read();
    static Step Send(std::string bytes);
    // Sends the bytes one at a time with a pause before each.
    static Step Trickle(std::string bytes, int pauseMs);
    // Sends the bytes again and again, as fast as the client takes them,
    // until it closes the connection or the peer goes away.
    static Step Repeat(std::string bytes);
    static Step Pause(int ms);
    // Aborts the connection with a TCP reset.
    static Step Reset();
    // Keeps the connection open, reading and discarding, until the client
    // closes it or the peer goes away.
    static Step Hold();
    // Reads the request and sends `response`.
    static std::vector<Step> Answer(std::string response);

    explicit RawPeer(std::vector<Step> script);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    int Port() const { return m_listener.Port(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "/") const;
    // The requests read so far, in order of arrival.
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Play(int client);
    enum class Wake { Readable, TimedOut, Stopping };
    // Waits up to `ms` (forever when negative) for `fd` (none when -1) to
    // become readable or the peer to stop.
    Wake Wait(int fd, int ms) const;
    bool ReadRequest(int client);
    void SendForever(int client, const std::string& bytes) const;

    std::vector<Step> m_script;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    // Last, so its thread has stopped before the members it uses go.
    LoopbackListener m_listener{"RawPeer", 16};
};
