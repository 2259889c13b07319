#pragma once

#include "toolkit/random/tools_random.h"

namespace Tarnel::Tools {

// A float range set as data, that draws a value from itself with Tarnel::Tools::Random.
struct RangeFloat {
    float Min = 0.0f;
    float Max = 0.0f;

    float GetRandom() const { return Random::Range(Min, Max); }
};

}  // namespace Tarnel::Tools
