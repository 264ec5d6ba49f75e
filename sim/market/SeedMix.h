#pragma once

#include <cstdint>
#include <string_view>

// Derives independent, reproducible random seeds from the simulator's seed
// and a few keys (a code, a day, a bar index), so each security's prices
// depend only on the seed and not on which others were asked for first.
class SeedMix {
public:
    static uint64_t Of(uint64_t seed, std::string_view key, uint64_t a = 0, uint64_t b = 0);
    // A uniform double in [0, 1) from a mixed value.
    static double Unit(uint64_t mixed);
};
