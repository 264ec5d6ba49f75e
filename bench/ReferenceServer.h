#pragma once

#include "store/SqliteDb.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The peer of velmora-sim's counter in the load benchmark: the same orders
// taken by a plain program. Boost.Beast on a pool of worker threads, each
// serving one connection at a time with blocking reads and writes; the
// token checked as the counter checks it (the digest of the token, compared
// in constant time); every order one fully synced SQLite transaction that
// records it and moves the account's cash and shares, under one lock, since
// SQLite writes one transaction at a time anyway. Prices are fixed: a market
// buy fills at kAsk, a bid under kLowerLimit is rejected, a bid from it up
// to kAsk rests, and a sale is rejected (every share was bought today).
class ReferenceServer {
public:
    static constexpr int64_t kStartCents = 100000000;
    static constexpr int64_t kAskMills = 4260;
    static constexpr int64_t kLowerLimitMills = 3830;

    // Accounts `users` with fresh tokens, in a new database at `dbPath`, on
    // a loopback port the kernel chooses.
    ReferenceServer(const std::string& dbPath, const std::vector<std::string>& users, size_t workers);
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    int Port() const { return m_port; }
    const std::string& Token(size_t user) const { return m_tokens[user]; }
    // Empty when `user` has `answered` orders and its cash, the cash held for
    // its resting bids and what its fills cost add up to its start.
    std::string Mismatch(const std::string& user, int answered);

private:
    void Accept();
    void Work();
    void Serve(boost::asio::ip::tcp::socket& socket);
    // The JSON answer to one order form.
    std::string Place(const std::string& form);

    SqliteDb m_db;
    std::mutex m_dbMutex;
    std::vector<std::string> m_tokens;
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    int m_port = 0;
    std::thread m_accepting;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<boost::asio::ip::tcp::socket> m_queue;
    bool m_stopping = false;
};
