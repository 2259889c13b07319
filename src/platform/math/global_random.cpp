/*
 * Forwards every call to one function-local generator, so integer and float draws advance the same
 * sequence. Seeding replaces the whole generator, which restarts that sequence from the given
 * seed.
 */
#include "platform/math/global_random.h"

#include <random>

#include "platform/math/random_generator.h"

namespace Platform {
namespace {

RandomGenerator& Generator() {
    static RandomGenerator generator(std::random_device{}());
    return generator;
}

}  // namespace

void GlobalRandom::SetSeed(std::uint32_t seed) {
    Generator() = RandomGenerator(seed);
}

int GlobalRandom::Range(int minInclusive, int maxExclusive) {
    return Generator().Range(minInclusive, maxExclusive);
}

float GlobalRandom::Range(float min, float max) {
    return Generator().Range(min, max);
}

}  // namespace Platform
