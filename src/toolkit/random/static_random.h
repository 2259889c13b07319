#pragma once

#include <cstdint>

#include "platform/math/random_generator.h"
#include "toolkit/random/clock_seed.h"

namespace Tarnel::Detail {

// A process-wide random source with one generator per TOwner, created and clock-seeded at first use.
// Game thread only.
template <class TOwner>
class StaticRandom {
public:
    // Replaces the generator with one seeded with `seed`, so that a seed reproduces its sequence.
    static void SetSeed(int seed) {
        Generator() = Platform::RandomGenerator(static_cast<std::uint32_t>(seed));
    }
    // Uniform integer with min <= result < max; min == max gives min; min > max throws
    // std::invalid_argument.
    static int Range(int min, int max) { return Generator().Range(min, max); }
    // (max - min) * u + min with u uniform in [0, 1), rounded to float before the multiplication.
    static float Range(float min, float max) { return Generator().Range(min, max); }

private:
    static Platform::RandomGenerator& Generator() {
        static Platform::RandomGenerator generator(static_cast<std::uint32_t>(ClockSeed::Now()));
        return generator;
    }
};

}  // namespace Tarnel::Detail
