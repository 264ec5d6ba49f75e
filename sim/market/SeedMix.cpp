/*
 * Chains a bit mixer over the seed, each key byte, then a and b, so the order of the inputs
 * matters.
 */
#include "SeedMix.h"

namespace {

uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

uint64_t SeedMix::Of(uint64_t seed, std::string_view key, uint64_t a, uint64_t b)
{
    uint64_t h = SplitMix(seed);
    for (unsigned char c : key)
        h = SplitMix(h ^ c);
    h = SplitMix(h ^ a);
    return SplitMix(h ^ b);
}

double SeedMix::Unit(uint64_t mixed)
{
    // The upper 53 bits fit a double exactly, and dividing by 2^53 keeps the result below 1.
    return static_cast<double>(mixed >> 11) * (1.0 / 9007199254740992.0);
}
