/*
 * Turns JSON into animation clips and samples their tracks. FromJson reads the name first, then
 * hands each track to ReadTrack, which reads its keys through ReadNumber and ReadValue. Every
 * reader takes a `where` text that grows on the way down, so a failure deep inside reads like
 * "clip 'Appear', track 0, key 1, time: is negative". The checks made here (at least one key per
 * track, times from zero up and in order) are what the duration calculation and Sample build on.
 */
#include "platform/ui/animation_clip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "platform/ui/name_hash.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// "<where>, <part>", or the part alone when there is no outer location.
std::string Join(const std::string& where, const std::string& part) {
    return where.empty() ? part : where + ", " + part;
}

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw std::invalid_argument(where + ": " + problem);
}

// Integers count as numbers too, so a time of 0 needs no decimal point; a quoted number is
// refused.
float ReadNumber(const Json& value, const std::string& where) {
    if (!value.is_number()) {
        Fail(where, "expects a number, not " + value.dump());
    }
    return value.get<float>();
}

Vector3 ReadValue(const Json& value, AnimatedProperty property, const std::string& where) {
    // A missing z must leave depth alone, which takes 1 for a scale and 0 for a position: [0.6,
    // 0.6] becomes (0.6, 0.6, 1) as a scale, and [10, 20] becomes (10, 20, 0) as a position.
    float defaultZ = property == AnimatedProperty::LocalScale ? 1.0f : 0.0f;
    if (value.is_number() && property == AnimatedProperty::LocalScale) {
        float scale = value.get<float>();
        return Vector3{scale, scale, 1.0f};
    }
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
        Fail(where, "expects [x, y] or [x, y, z]" +
                        std::string(property == AnimatedProperty::LocalScale ? " or one number" : "") +
                        ", not " + value.dump());
    }
    return Vector3{ReadNumber(value[0], where), ReadNumber(value[1], where),
                   value.size() == 3 ? ReadNumber(value[2], where) : defaultZ};
}

// The returned reference points into `object`, so it must not outlive that JSON value.
const Json& Required(const Json& object, const char* key, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end()) {
        Fail(where, std::string("needs \"") + key + "\"");
    }
    return *found;
}

// Makes a misspelt optional field an error; otherwise "Duration" would be ignored and the clip
// would take its length from its last key.
void RejectUnknownKeys(const Json& object, std::initializer_list<const char*> known,
                       const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown =
            std::any_of(known.begin(), known.end(), [&](const char* key) { return it.key() == key; });
        if (!isKnown) {
            Fail(where, "has no field \"" + it.key() + "\"");
        }
    }
}

AnimationTrack ReadTrack(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "expects an object");
    }
    RejectUnknownKeys(json, {"path", "property", "keys"}, where);
    AnimationTrack track;
    if (auto path = json.find("path"); path != json.end()) {
        if (!path->is_string()) {
            Fail(where + ", path", "expects a string of child names");
        }
        track.path = path->get<std::string>();
    }
    // Read before the keys, because the property decides which value forms are allowed and the
    // default z.
    const Json& property = Required(json, "property", where);
    // A property that is not a string compares unequal to both names and ends in the same error.
    if (property == "scale") {
        track.property = AnimatedProperty::LocalScale;
    } else if (property == "position") {
        track.property = AnimatedProperty::LocalPosition;
    } else {
        Fail(where + ", property", "is " + property.dump() + "; use \"scale\" or \"position\"");
    }
    const Json& keys = Required(json, "keys", where);
    if (!keys.is_array() || keys.empty()) {
        Fail(where + ", keys", "expects a non-empty array of {\"time\", \"value\"}");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string keyWhere = where + ", key " + std::to_string(i);
        if (!keys[i].is_object()) {
            Fail(keyWhere, "expects {\"time\": seconds, \"value\": ...}");
        }
        RejectUnknownKeys(keys[i], {"time", "value"}, keyWhere);
        AnimationKey key;
        key.time = ReadNumber(Required(keys[i], "time", keyWhere), keyWhere + ", time");
        key.value = ReadValue(Required(keys[i], "value", keyWhere), track.property, keyWhere + ", value");
        if (key.time < 0.0f) {
            Fail(keyWhere + ", time", "is negative");
        }
        // Equal times are allowed and make a jump: after keys at 0.2 with values A and then B,
        // sampling at 0.2 gives B, unless they are the track's first keys, where A holds at that
        // instant.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            Fail(keyWhere + ", time", "comes before the previous key; list keys in time order");
        }
        track.keys.push_back(key);
    }
    return track;
}

}  // namespace

// Finds the first key later than `time` and blends from the one before it. With scales 0.6 at 0 s,
// 1.1 at 0.2 s and 1.0 at 0.3 s, time 0.25 falls in the last span, t is 0.5 and the result is
// 1.05.
Vector3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) {
        return Vector3{0.0f};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& next = keys[i];
        if (time < next.time) {
            const AnimationKey& previous = keys[i - 1];
            float span = next.time - previous.time;
            // With keys in time order the span is above zero here, since `time` has reached
            // `previous` but not `next`.
            float t = span > 0.0f ? (time - previous.time) / span : 1.0f;
            return previous.value + (next.value - previous.value) * t;
        }
    }
    return keys.back().value;
}

AnimationClip AnimationClip::FromJson(const nlohmann::json& json, std::string_view where) {
    std::string base(where);
    if (!json.is_object()) {
        Fail(Join(base, "clip"), "expects an object with \"name\" and \"tracks\"");
    }
    const Json& name = Required(json, "name", Join(base, "clip"));
    if (!name.is_string() || name.get<std::string>().empty()) {
        Fail(Join(base, "clip name"), "expects a non-empty string");
    }
    AnimationClip clip;
    clip.name = name.get<std::string>();
    clip.id = NameHash(clip.name);
    // From here on errors carry the clip's name, which is why the name is read before anything
    // else.
    std::string clipWhere = Join(base, "clip '" + clip.name + "'");
    RejectUnknownKeys(json, {"name", "duration", "tracks"}, clipWhere);
    const Json& tracks = Required(json, "tracks", clipWhere);
    if (!tracks.is_array()) {
        Fail(clipWhere + ", tracks", "expects an array");
    }
    float lastKey = 0.0f;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        clip.tracks.push_back(ReadTrack(tracks[i], clipWhere + ", track " + std::to_string(i)));
        // back() relies on ReadTrack having refused empty key lists, and on time order for the
        // last key being the latest. A clip without tracks keeps a duration of 0.
        lastKey = std::max(lastKey, clip.tracks.back().keys.back().time);
    }
    clip.duration = lastKey;
    // A given duration replaces the last key's time in either direction. With a last key at 0.3, a
    // duration of 0.5 holds the final value for 0.2 s more, while 0.2 ends the clip on the value
    // sampled at 0.2.
    if (auto duration = json.find("duration"); duration != json.end()) {
        clip.duration = ReadNumber(*duration, clipWhere + ", duration");
        if (clip.duration < 0.0f) {
            Fail(clipWhere + ", duration", "is negative");
        }
    }
    return clip;
}

}  // namespace Platform
