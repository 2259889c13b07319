#pragma once

#include <cstdint>
#include <random>

namespace Platform {

// A seedable uniform pseudo-random generator. The engine is the standard Mersenne Twister, whose output
// the C++ standard fixes, and the mappings to ranges are our own, so one seed gives the same sequence
// with every standard library (desktop and phone builds alike).
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed) : _engine(seed) {}

    // Uniform integer with min <= result < max; min == max gives min. Throws std::invalid_argument
    // when min > max.
    int Range(int min, int max);
    // (max - min) * u + min, where u is NextDouble() rounded to float before the multiplication.
    float Range(float min, float max);
    // Uniform double in [0, 1) with 53 random bits.
    double NextDouble();
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(_engine()); }

private:
    std::mt19937 _engine;
};

}  // namespace Platform
