/*
 * Turns the properties of a scene component into settings on a ParticleSystem and registers the
 * function that does so. Simple properties fall back to the value the system already holds, while
 * absent bursts or colour keys give an empty list or a default gradient. Values are checked before
 * they reach their setter, and the helpers rely on Fail never returning, since some of them end
 * with that call instead of a return.
 */
#include "platform/particles/particle_components.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/particles/particle_system.h"
#include "platform/scene/component_registry.h"

namespace Platform {
namespace {

// A single number gives a range without spread: 2 becomes min 2, max 2, while [1, 3] becomes min
// 1, max 3. The fallback is returned as it is, without the checks below.
ParticleRange ReadRange(ComponentProperties& properties, std::string_view key,
                        const ParticleRange& fallback) {
    const nlohmann::json* value = properties.GetJson(key);
    if (value == nullptr) {
        return fallback;
    }
    ParticleRange range;
    if (value->is_number()) {
        range.min = range.max = value->get<float>();
    } else if (value->is_array() && value->size() == 2 && (*value)[0].is_number() &&
               (*value)[1].is_number()) {
        range.min = (*value)[0].get<float>();
        range.max = (*value)[1].get<float>();
    } else {
        properties.Fail(key, "expects a number or [min, max]");
    }
    // Written as a negated condition so that a NaN, for which every comparison is false, would be
    // refused too. [3, 1] fails here because min exceeds max.
    if (!(range.min >= 0.0f && range.min <= range.max)) {
        properties.Fail(key, "expects 0 <= min <= max");
    }
    return range;
}

// Names are matched exactly, including case, so "Destroy" is refused.
ParticleStopAction ReadStopAction(ComponentProperties& properties, ParticleStopAction fallback) {
    if (!properties.Has("stopAction")) {
        return fallback;
    }
    const std::string name = properties.GetString("stopAction");
    if (name == "none") {
        return ParticleStopAction::None;
    }
    if (name == "disable") {
        return ParticleStopAction::Disable;
    }
    if (name == "destroy") {
        return ParticleStopAction::Destroy;
    }
    if (name == "callback") {
        return ParticleStopAction::Callback;
    }
    properties.Fail("stopAction",
                    "expects \"none\", \"disable\", \"destroy\" or \"callback\", not \"" + name + "\"");
}

std::vector<ParticleBurst> ReadBursts(ComponentProperties& properties) {
    std::vector<ParticleBurst> bursts;
    const nlohmann::json* value = properties.GetJson("bursts");
    if (value == nullptr) {
        return bursts;
    }
    if (!value->is_array()) {
        properties.Fail("bursts", "expects an array of {\"time\", \"count\"}");
    }
    for (const nlohmann::json& entry : *value) {
        // The order of these tests matters: operator[] on a const JSON object needs the key to
        // exist, so contains comes first. is_number_integer refuses 3.0 as a count, because the
        // parser stores it as a float.
        if (!entry.is_object() || !entry.contains("count") || !entry["count"].is_number_integer() ||
            (entry.contains("time") && !entry["time"].is_number())) {
            properties.Fail("bursts", "expects entries {\"time\": seconds, \"count\": whole number}");
        }
        ParticleBurst burst;
        // An entry without a time fires at 0 seconds, so {"count": 5} means 5 particles at time 0.
        burst.time = entry.value("time", 0.0f);
        burst.count = entry["count"].get<int>();
        if (burst.time < 0.0f || burst.count < 0) {
            properties.Fail("bursts", "expects times and counts of 0 or more");
        }
        bursts.push_back(burst);
    }
    return bursts;
}

// An absent property yields a default-constructed gradient, not the one the system held before.
// Keys are passed on in the order of the array; nothing here sorts them.
ParticleGradient ReadGradient(ComponentProperties& properties) {
    const nlohmann::json* value = properties.GetJson("colorOverLifetime");
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array()) {
        properties.Fail("colorOverLifetime", "expects an array of {\"time\", \"color\"}");
    }
    std::vector<ParticleGradient::Key> keys;
    for (const nlohmann::json& entry : *value) {
        ParticleGradient::Key key;
        // An entry that is not an object, has no colour or has one that ParseColor cannot read
        // ends up as nullopt, so one test below covers all three. It also means that "time" is
        // only looked up in real objects.
        const std::optional<Color> color = entry.is_object() && entry.contains("color")
                                               ? ComponentProperties::ParseColor(entry["color"])
                                               : std::nullopt;
        if (!color || !entry.contains("time") || !entry["time"].is_number()) {
            properties.Fail("colorOverLifetime", "expects entries {\"time\": 0..1, \"color\": colour}");
        }
        key.color = *color;
        key.time = entry["time"].get<float>();
        if (key.time < 0.0f || key.time > 1.0f) {
            properties.Fail("colorOverLifetime", "expects key times from 0 to 1");
        }
        keys.push_back(key);
    }
    return ParticleGradient(std::move(keys));
}

void ReadParticleSystem(ParticleSystem& system, ComponentProperties& properties) {
    // Passing the current value as the default makes an absent property write back what was there.
    // It then goes through the same check as a value from the file.
    const float duration = properties.GetFloat("duration", system.Duration());
    if (!(duration > 0.0f)) {
        properties.Fail("duration", "expects more than 0 seconds");
    }
    system.SetDuration(duration);
    system.SetLoop(properties.GetBool("loop", system.Loop()));
    system.SetPlayOnCreation(properties.GetBool("playOnCreation", system.PlayOnCreation()));
    system.SetStopAction(ReadStopAction(properties, system.StopAction()));
    system.SetStartLifetime(ReadRange(properties, "startLifetime", system.StartLifetime()));
    system.SetStartSpeed(ReadRange(properties, "startSpeed", system.StartSpeed()));
    system.SetStartSize(ReadRange(properties, "startSize", system.StartSize()));
    system.SetStartColor(properties.GetColor("startColor", system.StartColor()));
    system.SetGravity(properties.GetVector3("gravity", system.Gravity()));
    const int maxParticles = properties.GetInt("maxParticles", system.MaxParticles());
    if (maxParticles < 0) {
        properties.Fail("maxParticles", "expects 0 or more");
    }
    system.SetMaxParticles(maxParticles);
    const int seed = properties.GetInt("seed", static_cast<int>(system.RandomSeed()));
    // Checked while still signed: after the cast below, -1 would turn into 4294967295 and pass as
    // a valid seed.
    if (seed < 0) {
        properties.Fail("seed", "expects 0 (a random seed) or a positive number");
    }
    system.SetRandomSeed(static_cast<std::uint32_t>(seed));
    const float rate = properties.GetFloat("rateOverTime", system.RateOverTime());
    // Like the duration check, this also refuses NaN, which a plain rate < 0 would let through.
    if (!(rate >= 0.0f)) {
        properties.Fail("rateOverTime", "expects 0 or more particles per second");
    }
    system.SetRateOverTime(rate);
    system.SetBursts(ReadBursts(properties));
    system.SetEmitAngle(properties.GetFloat("emitAngle", system.EmitAngle()));
    system.SetSpread(properties.GetFloat("spread", system.Spread()));
    const float radius = properties.GetFloat("radius", system.Radius());
    if (!(radius >= 0.0f)) {
        properties.Fail("radius", "expects 0 or more");
    }
    system.SetRadius(radius);
    // One two-component property carries both sizes: x is the size at birth and y the size at
    // death, so [1, 0] shrinks a particle to nothing.
    const Vector2 size =
        properties.GetVector2("sizeOverLifetime", {system.SizeAtBirth(), system.SizeAtDeath()});
    system.SetSizeOverLifetime(size.x, size.y);
    system.SetColorOverLifetime(ReadGradient(properties));
    system.SetSprite(properties.GetString("sprite", system.Sprite()));
    system.SetColor(properties.GetColor("color", system.GetColor()));
    system.SetEnabled(properties.GetBool("enabled", system.IsEnabled()));
}

}  // namespace

// ReadParticleSystem has internal linkage, so other source files reach it only through this
// registration. The string is the name under which the registry receives it.
void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem", ReadParticleSystem);
}

}  // namespace Platform
