#include "platform/math/random_generator.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Platform {

int RandomGenerator::Range(int min, int max) {
    if (min > max) {
        throw std::invalid_argument("Random: min (" + std::to_string(min) + ") is greater than max (" +
                                    std::to_string(max) + "); pass the smaller bound first");
    }
    if (min == max) {
        return min;
    }
    // The span of two 32-bit ints fits 32 unsigned bits; draws above the last whole multiple of the
    // span are redrawn so that every result is equally likely.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t outcomes = std::uint64_t{1} << 32;
    const std::uint64_t limit = outcomes - outcomes % span;
    std::uint64_t draw = NextUInt();
    while (draw >= limit) {
        draw = NextUInt();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float RandomGenerator::Range(float min, float max) {
    return (max - min) * static_cast<float>(NextDouble()) + min;
}

double RandomGenerator::NextDouble() {
    const std::uint32_t high = NextUInt() >> 5;  // 27 bits
    const std::uint32_t low = NextUInt() >> 6;   // 26 bits
    return (static_cast<double>(high) * 67108864.0 + static_cast<double>(low)) / 9007199254740992.0;
}

}  // namespace Platform
