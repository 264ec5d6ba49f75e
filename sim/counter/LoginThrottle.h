#pragma once

#include "market/SimClock.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// Slows down whoever guesses passwords. After 5 failed logins for one
// account from one client address within 10 minutes, that account is
// refused from that address for 30 s, and for twice as long after each
// further failure, up to 15 minutes; ten quiet minutes after a refusal
// ends start the count afresh. An address with 50 failures within 10
// minutes, whatever the accounts, is refused the same way (a class behind
// one address stays far below that). Both rules go by the address, so a
// guesser elsewhere never locks the account's owner out.
//
// It also ranks the logins that wait for a password check: first an account
// at an address it logged in from within a week, with no failure since (its
// owner at their usual desk, whoever else fails there), then any login from
// an address without a failure that still counts, last the rest. Attempts
// of a guesser soon come last, and the owner's login goes past them.
class LoginThrottle {
public:
    enum class Standing { Known, Quiet, Failing };

    static constexpr int kAccountFailures = 5;
    static constexpr int kAddressFailures = 50;
    static constexpr int64_t kWindowSeconds = 600;
    static constexpr int64_t kFirstLockSeconds = 30;
    static constexpr int64_t kLongestLockSeconds = 900;
    static constexpr int64_t kKnownSeconds = 7 * 86400;

    explicit LoginThrottle(const SimClock& clock);

    // Seconds before `account` may try again from `client`; 0 when it may now.
    int64_t WaitSeconds(const std::string& account, const std::string& client);
    Standing StandingOf(const std::string& account, const std::string& client);
    void Failed(const std::string& account, const std::string& client);
    // The right password ends the run of failures of that account from that
    // address, and makes it known there; the address's own count stays.
    void Succeeded(const std::string& account, const std::string& client);

private:
    // The failures of one account from one address, or of one address.
    struct Record {
        std::deque<int64_t> failures; // times of those not yet followed by a lock, within the window
        int locks = 0;                // locks in this run of failures
        int64_t lockedUntil = 0;
        int64_t succeeded = 0;        // the account's last login from the address, with no failure since
    };

    static void Fail(Record& record, int64_t now, int threshold);
    static int64_t Wait(const Record& record, int64_t now);
    static bool Known(const Record& record, int64_t now);
    static bool Forgotten(const Record& record, int64_t now);
    // Drops the records that no longer count, once the maps have doubled.
    void Sweep(int64_t now);

    const SimClock& m_clock;
    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Record> m_accounts; // by address and account
    std::map<std::string, Record> m_addresses;
    size_t m_sweepAt;
};
