/*
 * Compares floats by a fixed or a scaled tolerance, the latter with a floor taken from a measured
 * and cached smallest float.
 */
#include "toolkit/extensions/value_types_extensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarnel::Extensions {
namespace {

float MeasureEpsilon() {
    // volatile keeps the division at run time, under the processor's flush-to-zero setting.
    volatile float smallestNormal = std::numeric_limits<float>::min();
    volatile float half = smallestNormal / 2.0f;
    return half != 0.0f ? std::numeric_limits<float>::denorm_min() : std::numeric_limits<float>::min();
}

}  // namespace

bool ValueTypesExtensions::HasLikeness(float value, float value2, float maxDifference) {
    return std::fabs(value - value2) < maxDifference;
}

bool ValueTypesExtensions::Approximately(float a, float b) {
    // The relative term rules at ordinary sizes: near 1000 the tolerance is about 0.001. Towards
    // zero it vanishes and the epsilon term takes over, which keeps the strict comparison true for
    // two zeros.
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), Epsilon() * 8.0f);
}

float ValueTypesExtensions::Epsilon() {
    static const float epsilon = MeasureEpsilon();
    return epsilon;
}

}  // namespace Tarnel::Extensions
