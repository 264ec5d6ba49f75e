#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Connections to a loopback port that send their requests a byte at a time,
// from the addresses 127.0.0.2 to 127.0.0.254 in turn, so that no one
// address holds many of them. A slow header sends a request line and some
// headers, then one byte of a header that never ends; a slow body sends a
// whole head announcing a body, then one byte of the body. Trickle() keeps
// them sending one byte each period.
class SlowClients {
public:
    enum class Kind { Header, Body };

    SlowClients() = default;
    ~SlowClients();
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    // Raises this process's file limit to what `connections` more need;
    // false when the hard limit does not allow it.
    static bool RoomFor(size_t connections);

    // Opens `count` more connections to `port`; false with the reason when
    // one cannot be made.
    bool Open(int port, Kind kind, int count, std::string& error);
    // From now on sends one more byte on every connection each `period`.
    void Trickle(std::chrono::milliseconds period);
    size_t Count() const;
    // How many of the `kind` the server has closed.
    size_t Closed(Kind kind) const;

private:
    struct Client {
        int fd;
        Kind kind;
    };

    mutable std::mutex m_mutex;
    std::vector<Client> m_clients;
    int m_nextAddress = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_trickle;
};
