#pragma once

#include <string>

// The exact bytes the HTTP client sends to a loopback peer on `port`: a GET
// of `target`, and a POST of the form `body` to `target`.
inline std::string WireGet(int port, const std::string& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
           + "\r\nUser-Agent: KestrinVelmora/1.0\r\n\r\n";
}

inline std::string WirePost(int port, const std::string& target, const std::string& body)
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
           + "\r\nUser-Agent: KestrinVelmora/1.0\r\n"
             "Content-Type: application/x-www-form-urlencoded; charset=utf-8\r\n"
             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A POST of the form `body` to `target` that asks the server to close the
// connection after its answer.
inline std::string WireClosingPost(const std::string& target, const std::string& body)
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size())
           + "\r\n\r\n" + body;
}
