#pragma once

// What a listener needs of a connection it tracks, to end it when it stops.
class OpenConnection {
public:
    virtual ~OpenConnection() = default;
    // Ends the connection if it waits for a request.
    virtual void CloseIfIdle() = 0;
    // Ends it whatever it is doing.
    virtual void Close() = 0;
};
