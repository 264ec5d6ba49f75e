#pragma once

#include <atomic>
#include <cstdint>

// The simulator's idea of "now", in whole seconds since the epoch. It follows
// the system clock unless a fixed time is set, so rule tests can step across
// sessions and trading days without waiting.
class SimClock {
public:
    SimClock() = default;
    explicit SimClock(int64_t fixedEpochSeconds);

    int64_t Now() const;
    void Set(int64_t epochSeconds);
    void Advance(int64_t seconds);

private:
    static constexpr int64_t kSystem = INT64_MIN;
    std::atomic<int64_t> m_fixed{kSystem};
};
