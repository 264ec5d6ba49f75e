/*
 * Keeps one atomic value: either a sentinel that means the system clock, or a fixed time.
 */
#include "SimClock.h"

#include <ctime>

SimClock::SimClock(int64_t fixedEpochSeconds) : m_fixed(fixedEpochSeconds) {}

int64_t SimClock::Now() const
{
    const int64_t fixed = m_fixed.load();
    return fixed == kSystem ? static_cast<int64_t>(std::time(nullptr)) : fixed;
}

void SimClock::Set(int64_t epochSeconds)
{
    m_fixed.store(epochSeconds);
}

void SimClock::Advance(int64_t seconds)
{
    int64_t expected = m_fixed.load();
    // A failed exchange reloads expected, so a concurrent change is not lost. Advancing from the
    // system clock leaves the time fixed at the result.
    while (!m_fixed.compare_exchange_weak(expected, (expected == kSystem ? std::time(nullptr) : expected) + seconds)) {
    }
}
