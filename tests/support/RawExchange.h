#pragma once

#include <string>

// Plain TCP requests to a local server, from any address of 127.0.0.0/8
// (each of them reaches a server listening on 127.0.0.1), for tests that
// need the bytes on the wire or many client addresses.

// Connects from `source` to 127.0.0.1:`port` and sends `request` (what of
// it the server reads before it answers); -1 when it cannot connect.
int RawSend(int port, const std::string& request, const std::string& source = "127.0.0.1");
// Reads from `fd` until the server closes the connection, for 30 s at
// most, and closes it. Empty for -1.
std::string RawReceive(int fd);
// RawReceive(RawSend(...)): the whole answer to a request after which the
// server closes the connection.
std::string RawExchange(int port, const std::string& request, const std::string& source = "127.0.0.1");
