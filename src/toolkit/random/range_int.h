#pragma once

#include "platform/math/global_random.h"

namespace Tarnel::AdditionTypes {

// An integer range set as data, both bounds inclusive.
class RangeInt {
public:
    RangeInt() = default;
    RangeInt(int min, int max) : _min(min), _max(max) {}

    int Min() const { return _min; }
    int Max() const { return _max; }
    // A uniform integer from Min to Max inclusive, drawn from the engine's global generator (not from
    // either toolkit source). Max must be below the largest int.
    int GetRandom() const { return Platform::GlobalRandom::Range(_min, _max + 1); }

private:
    int _min = 0;
    int _max = 0;
};

}  // namespace Tarnel::AdditionTypes
