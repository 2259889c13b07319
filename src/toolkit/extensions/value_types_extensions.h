#pragma once

namespace Tarnel::Extensions {

// Float comparisons. Approximate equality of a and b:
// |b - a| < max(0.000001 * max(|a|, |b|), 8 * Epsilon()).
class ValueTypesExtensions {
public:
    ValueTypesExtensions() = delete;

    // Whether |value - value2| < maxDifference (strictly).
    static bool HasLikeness(float value, float value2, float maxDifference);
    static bool IsZero(float value) { return Approximately(value, 0.0f); }
    static bool IsOne(float value) { return Approximately(value, 1.0f); }
    static bool Approximately(float a, float b);
    // The smallest positive float this processor keeps: the smallest subnormal, or the smallest normal
    // float when subnormals are flushed to zero. Measured once, at first use.
    static float Epsilon();
};

}  // namespace Tarnel::Extensions
