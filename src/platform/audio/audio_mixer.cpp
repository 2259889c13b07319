/*
 * Keeps a tree of volume groups and a table of named parameters that point into it. A parameter
 * stores no value of its own: GetFloat and SetFloat work directly on the decibels of the group it
 * names. Gain turns those decibels into a linear factor when asked, walking up the parents, so a
 * change to a group reaches everything below it without being passed down.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    // Multiplying gains equals adding decibels: a group at -20 dB under a parent at -20 dB gives
    // 0.1 * 0.1 = 0.01. A single silent group on the way up makes the whole product 0.
    for (const AudioMixerGroup* group = this; group != nullptr; group = group->_parent) {
        gain *= AudioMixer::DecibelsToGain(group->_volumeDb);
    }
    return gain;
}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {}

AudioMixer::~AudioMixer() = default;

std::unique_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
    auto mixer = std::make_unique<AudioMixer>(std::move(name));
    AudioMixerGroup& master = mixer->AddGroup("Master");
    AudioMixerGroup& music = mixer->AddGroup("Music", &master);
    AudioMixerGroup& sfx = mixer->AddGroup("Sfx", &master);
    // UI hangs below Sfx and gets no parameter here, so "SfxVolume" at -20 dB also scales it by
    // 0.1.
    mixer->AddGroup("UI", &sfx);
    AudioMixerGroup& ambience = mixer->AddGroup("Ambience", &master);
    mixer->ExposeParameter("MusicVolume", music);
    mixer->ExposeParameter("SfxVolume", sfx);
    mixer->ExposeParameter("AmbienceVolume", ambience);
    return mixer;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    if (name.empty()) {
        throw std::invalid_argument("AudioMixer '" + _name + "': a group needs a name");
    }
    if (FindGroup(name) != nullptr) {
        throw std::invalid_argument("AudioMixer '" + _name + "': there is a group '" + name +
                                    "' already; group names must be unique");
    }
    if (parent != nullptr && &parent->Mixer() != this) {
        throw std::invalid_argument("AudioMixer '" + _name + "': the parent of '" + name +
                                    "' belongs to mixer '" + parent->Mixer().Name() + "'");
    }
    // The constructor is private to the group and its friend AudioMixer, so std::make_unique could
    // not call it. Holding each group by pointer keeps its address fixed when the vector grows;
    // parents, parameters and callers rely on that address.
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), parent)));
    return *_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups) {
        if (group->Name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::Groups() const {
    std::vector<AudioMixerGroup*> groups;
    groups.reserve(_groups.size());
    for (const auto& group : _groups) {
        groups.push_back(group.get());
    }
    return groups;
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup& group) {
    if (name.empty()) {
        throw std::invalid_argument("AudioMixer '" + _name + "': an exposed parameter needs a name");
    }
    if (&group.Mixer() != this) {
        throw std::invalid_argument("AudioMixer '" + _name + "': cannot expose '" + name + "' on group '" +
                                    group.Name() + "' of mixer '" + group.Mixer().Name() + "'");
    }
    // `name` is copied rather than moved because the message below still needs it. For a taken
    // name, emplace leaves the existing entry as it was.
    if (!_parameters.emplace(name, &group).second) {
        throw std::invalid_argument("AudioMixer '" + _name + "': the parameter '" + name +
                                    "' is exposed already");
    }
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto found = _parameters.find(name);
    if (found == _parameters.end()) {
        return false;
    }
    value = found->second->_volumeDb;
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto found = _parameters.find(name);
    // NaN is turned away here because std::clamp would let it through, and it would then spoil the
    // gain of every group below.
    if (found == _parameters.end() || std::isnan(value)) {
        return false;
    }
    found->second->_volumeDb = std::clamp(value, MIN_DB, MAX_DB);
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The formula alone never reaches zero: -80 dB would still give 0.0001. Above the limit, -20
    // dB gives 0.1 and 20 dB gives 10.
    if (decibels <= MIN_DB) {
        return 0.0f;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace Platform
