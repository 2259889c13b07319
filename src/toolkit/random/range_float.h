#pragma once

#include "toolkit/random/random.h"

namespace Tarnel::AdditionTypes {

// A float range set as data, that draws a value from itself with Tarnel::Random.
struct RangeFloat {
    float Min = 0.0f;
    float Max = 0.0f;

    float RandomInRange() const { return ::Tarnel::Random::Range(Min, Max); }
};

}  // namespace Tarnel::AdditionTypes
