#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object_ref.h"

namespace Platform {

class AudioMixer;

// A named bus of a mixer. Audio sources route their output to a group; the group's volume (in
// decibels) and those of its parents scale every source routed to it.
class AudioMixerGroup : public Trackable {
public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const { return _name; }
    // The mixer that owns the group.
    AudioMixer& Mixer() const { return *_mixer; }
    // The group it feeds into, or nullptr for a top group.
    AudioMixerGroup* Parent() const { return _parent; }
    float VolumeDb() const { return _volumeDb; }
    // Linear gain of the group and all its parents: 10^(dB/20) each, 0 at or below MIN_DB.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : _mixer(&mixer), _name(std::move(name)), _parent(parent) {}

    AudioMixer* _mixer;
    std::string _name;
    AudioMixerGroup* _parent;
    float _volumeDb = 0.0f;
};

// Our mixer: a tree of named groups and named float parameters, each exposing one group's volume in
// decibels ("MusicVolume" is the volume of "Music"). Changing a parameter changes the effective
// volume of every source routed to that group or below it. Game thread only.
class AudioMixer : public Trackable {
public:
    // A volume at or below this is silence.
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;

    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // The game's layout: "Master" with "Music", "Sfx" (with "UI" below it, so the effects volume also
    // covers interface sounds) and "Ambience"; parameters "MusicVolume", "SfxVolume" and
    // "AmbienceVolume" expose their groups at 0 dB.
    static std::unique_ptr<AudioMixer> CreateDefault(std::string name = "Main");

    const std::string& Name() const { return _name; }

    // Adds a group under `parent` (a group of this mixer, or nullptr for a top group). Throws
    // std::invalid_argument for an empty or taken name or a parent from another mixer.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // The group with that name, or nullptr.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    // Every group, in the order they were added.
    std::vector<AudioMixerGroup*> Groups() const;

    // Exposes `group`'s volume as the parameter `name`. Throws std::invalid_argument for an empty or
    // taken name or a group from another mixer.
    void ExposeParameter(std::string name, AudioMixerGroup& group);
    // Reads a parameter into `value` (decibels); false, leaving `value` alone, for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;
    // Sets a parameter, clamped to MIN_DB..MAX_DB; false for an unknown name or a value that is not a
    // number (nothing changes then).
    bool SetFloat(std::string_view name, float value);

    // 10^(dB/20), and 0 at or below MIN_DB.
    static float DecibelsToGain(float decibels);

private:
    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, AudioMixerGroup*, std::less<>> _parameters;
};

}  // namespace Platform
