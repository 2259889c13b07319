#pragma once

#include <cstdint>

namespace Platform {

// The engine's process-wide random source for code that wants no generator of its own. Seeded from the
// operating system at first use; `SetSeed` (the `--seed` flag) makes a run reproducible.
// Game thread only.
class GlobalRandom {
public:
    GlobalRandom() = delete;

    static void SetSeed(std::uint32_t seed);
    // Uniform integer with minInclusive <= result < maxExclusive; equal bounds give minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // (max - min) * u + min, with u uniform in [0, 1) rounded to float first.
    static float Range(float min, float max);
};

}  // namespace Platform
