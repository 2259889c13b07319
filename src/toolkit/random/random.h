#pragma once

#include "toolkit/random/static_random.h"

namespace Tarnel {

// The toolkit's random source, behind GetRandomElement and GetRandomWithWeight: SetSeed(int),
// Range(int, int) and Range(float, float). Independent of Tarnel::Tools::Random.
class Random final : public Detail::StaticRandom<Random> {
public:
    Random() = delete;
};

}  // namespace Tarnel
