#pragma once

#include <vector>

#include "platform/math/color.h"

namespace Platform {

// A colour that changes over a particle's life: keys at times from 0 (birth) to 1 (death), blended
// linearly between them and held before the first and after the last. Without keys it is opaque white,
// which leaves the start colour as it is.
class ParticleGradient {
public:
    struct Key {
        float time = 0.0f;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };

    ParticleGradient() = default;
    // Keys in any order (they are sorted by time); times are clamped to 0..1.
    explicit ParticleGradient(std::vector<Key> keys);

    const std::vector<Key>& Keys() const { return _keys; }
    // The colour at `time` (0..1 of the life; values outside are clamped).
    Color Evaluate(float time) const;

private:
    std::vector<Key> _keys;
};

}  // namespace Platform
