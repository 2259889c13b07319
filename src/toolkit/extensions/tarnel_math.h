#pragma once

namespace Tarnel::Math {

class TarnelMath {
public:
    TarnelMath() = delete;

    // -1 below the range, 1 above it, 0 inside; both bounds belong to the range.
    static float IsForRange(float value, float rangeMin, float rangeMax) {
        if (value < rangeMin) {
            return -1.0f;
        }
        return value > rangeMax ? 1.0f : 0.0f;
    }
};

}  // namespace Tarnel::Math
