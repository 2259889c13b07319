#pragma once

#include "toolkit/random/static_random.h"

namespace Tarnel::Tools {

// A second random source with the same operations as Tarnel::Random and a generator of its own:
// seeding one never affects the other.
class Random final : public ::Tarnel::Detail::StaticRandom<Random> {
public:
    Random() = delete;
};

}  // namespace Tarnel::Tools
