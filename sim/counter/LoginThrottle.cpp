/*
 * Slows down password guessing by counting failed logins per client and account pair and per
 * client address. Failed() and Succeeded() update the records, WaitSeconds() gives the longer of
 * the two locks, and StandingOf() ranks a login for the hash queue. Each public call reads the
 * clock, then works under the mutex; the helpers expect it to be held.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace {

constexpr size_t kLeastSweep = 1024;

} // namespace

LoginThrottle::LoginThrottle(const SimClock& clock) : m_clock(clock), m_sweepAt(kLeastSweep) {}

// Failures older than the window drop out, and reaching the threshold within it locks. Once
// locked, a record needs no new count: each further failure locks again at once, until a full
// window has passed since the last lock ended.
void LoginThrottle::Fail(Record& record, int64_t now, int threshold)
{
    if (record.locks > 0 && now >= record.lockedUntil + kWindowSeconds)
        record.locks = 0;
    while (!record.failures.empty() && record.failures.front() <= now - kWindowSeconds)
        record.failures.pop_front();
    if (record.locks == 0) {
        record.failures.push_back(now);
        if (static_cast<int>(record.failures.size()) < threshold)
            return;
        record.failures.clear();
    }
    // The locks last 30, 60, 120 seconds and so on, up to the longest.
    ++record.locks;
    // 30 s doubled five times is past the longest lock already.
    const int64_t lock = kFirstLockSeconds << std::min(record.locks - 1, 5);
    record.lockedUntil = now + std::min(lock, kLongestLockSeconds);
}

int64_t LoginThrottle::Wait(const Record& record, int64_t now)
{
    return std::max<int64_t>(0, record.lockedUntil - now);
}

bool LoginThrottle::Known(const Record& record, int64_t now)
{
    return record.succeeded > 0 && now - record.succeeded < kKnownSeconds;
}

// A record may go when it no longer affects an answer: no recent success, no lock that would
// lengthen the next, no failure inside the window.
bool LoginThrottle::Forgotten(const Record& record, int64_t now)
{
    if (Known(record, now))
        return false;
    if (record.locks > 0)
        return now >= record.lockedUntil + kWindowSeconds;
    return record.failures.empty() || record.failures.back() <= now - kWindowSeconds;
}

int64_t LoginThrottle::WaitSeconds(const std::string& account, const std::string& client)
{
    const int64_t now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    int64_t wait = 0;
    if (const auto pair = m_accounts.find({client, account}); pair != m_accounts.end())
        wait = Wait(pair->second, now);
    if (const auto address = m_addresses.find(client); address != m_addresses.end())
        wait = std::max(wait, Wait(address->second, now));
    return wait;
}

LoginThrottle::Standing LoginThrottle::StandingOf(const std::string& account, const std::string& client)
{
    const int64_t now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    if (const auto pair = m_accounts.find({client, account}); pair != m_accounts.end() && Known(pair->second, now))
        return Standing::Known;
    const auto address = m_addresses.find(client);
    return address == m_addresses.end() || Forgotten(address->second, now) ? Standing::Quiet : Standing::Failing;
}

void LoginThrottle::Failed(const std::string& account, const std::string& client)
{
    const int64_t now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    Record& pair = m_accounts[{client, account}];
    // One wrong password costs the pair its good standing.
    pair.succeeded = 0;
    Fail(pair, now, kAccountFailures);
    Fail(m_addresses[client], now, kAddressFailures);
    Sweep(now);
}

// Replaces the pair's record, which clears its failures and locks; the address keeps its own, so
// one good login does not excuse the others tried from there.
void LoginThrottle::Succeeded(const std::string& account, const std::string& client)
{
    const int64_t now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    Record known;
    known.succeeded = now;
    m_accounts[{client, account}] = known;
}

void LoginThrottle::Sweep(int64_t now)
{
    if (m_accounts.size() + m_addresses.size() < m_sweepAt)
        return;
    std::erase_if(m_accounts, [now](const auto& entry) { return Forgotten(entry.second, now); });
    std::erase_if(m_addresses, [now](const auto& entry) { return Forgotten(entry.second, now); });
    // Waiting for the size to double keeps sweeps rare: with 1500 records left, the next comes at
    // 3000.
    m_sweepAt = std::max(kLeastSweep, 2 * (m_accounts.size() + m_addresses.size()));
}
