#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace Platform {

// Which value of a transform a track drives.
enum class AnimatedProperty { LocalScale, LocalPosition };

struct AnimationKey {
    float time = 0.0f;
    Vector3 value{0.0f};
};

// The keyframes of one value of one object: the animator's own object (empty path) or a descendant
// at a path of child names ("Icon", "Frame/Icon"). Values between keys are interpolated linearly;
// before the first key and after the last the nearest key holds.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<AnimationKey> keys;

    Vector3 Sample(float time) const;
};

// A short authored animation, played once by a trigger of the same name. Its duration is the given
// one, or the time of its last key.
struct AnimationClip {
    std::string name;
    int id = 0;
    float duration = 0.0f;
    std::vector<AnimationTrack> tracks;

    // Reads a clip:
    //   {"name": "Appear", "duration": 0.3,                     duration optional
    //    "tracks": [{"path": "", "property": "scale",          "scale" or "position"
    //                "keys": [{"time": 0, "value": [0.6, 0.6, 1]}, ...]}]}
    // A value is [x, y, z], [x, y] (z: 1 for scale, 0 for position) or, for scale, one number s (s, s, 1).
    // Throws std::invalid_argument naming `where`, the clip and the field for anything malformed.
    static AnimationClip FromJson(const nlohmann::json& json, std::string_view where);
};

}  // namespace Platform
