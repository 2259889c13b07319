/*
 * Blends timed colour keys: the constructor clamps and sorts them, and Evaluate relies on that
 * order when it takes the first key not before the requested time and blends from its predecessor.
 */
#include "platform/particles/particle_gradient.h"

#include <algorithm>
#include <utility>

namespace Platform {
namespace {

Color Lerp(const Color& from, const Color& to, float t) {
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t};
}

}  // namespace

ParticleGradient::ParticleGradient(std::vector<Key> keys) : _keys(std::move(keys)) {
    for (Key& key : _keys) {
        key.time = std::clamp(key.time, 0.0f, 1.0f);
    }
    // Keys with equal times keep their given order. With red then blue at 0.5, t = 0.5 yields red
    // and anything later blends from blue.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color ParticleGradient::Evaluate(float time) const {
    if (_keys.empty()) {
        return Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    const float t = std::clamp(time, 0.0f, 1.0f);
    if (t <= _keys.front().time) {
        return _keys.front().color;
    }
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const Key& next = _keys[i];
        if (t <= next.time) {
            const Key& previous = _keys[i - 1];
            const float span = next.time - previous.time;
            // Between keys at 0.2 and 0.6, t = 0.3 is a quarter of the way.
            return span > 0.0f ? Lerp(previous.color, next.color, (t - previous.time) / span) : next.color;
        }
    }
    return _keys.back().color;
}

}  // namespace Platform
