/*
 * Turns a component's settings into at most one backend voice, whose id is kept in `_voice`, with
 * 0 meaning none. Play starts the voice and registers the source with the audio system, whose
 * Refresh then calls PushVolume to keep the volume current and to learn when the voice is over.
 * The system, clip and group are held through ObjectRef, so each use fetches the pointer anew and
 * handles an empty one.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/scene/scene_object.h"

namespace Platform {

AudioSource::AudioSource(AudioSystem* system) : _system(system) {}

// The copy takes the settings; the voice stays with the original.
AudioSource::AudioSource(const AudioSource& other)
    : CopyableComponent<AudioSource>(other),
      _system(other._system),
      _clip(other._clip),
      _outputGroup(other._outputGroup),
      _loop(other._loop),
      _pitch(other._pitch),
      _volume(other._volume),
      _spatialBlend(other._spatialBlend) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(const AudioClip* clip) {
    // Setting the clip it already has leaves a running voice alone.
    if (clip != _clip.Get()) {
        Stop();
    }
    _clip = ObjectRef<const AudioClip>(clip);
}

void AudioSource::SetPitch(float pitch) {
    // std::clamp would pass NaN on unchanged, so it has to be caught before the clamp.
    if (std::isnan(pitch)) {
        throw std::invalid_argument(
            "AudioSource::SetPitch: the pitch is not a number; give a factor such as 1");
    }
    _pitch = std::clamp(pitch, VoiceStart::MIN_PITCH, VoiceStart::MAX_PITCH);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Sends the change to a playing voice now instead of at the next Refresh.
    PushVolume();
}

void AudioSource::SetOutputGroup(AudioMixerGroup* group) {
    _outputGroup = ObjectRef<AudioMixerGroup>(group);
    PushVolume();
}

void AudioSource::SetSpatialBlend(float blend) {
    // Nothing is pushed here: a playing voice takes up the new blend when its volume is next
    // pushed.
    _spatialBlend = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::Play() {
    AudioSystem* system = _system.Get();
    if (system == nullptr) {
        throw std::logic_error(
            "AudioSource::Play: the source has no audio system; make it with AudioSource(&audioSystem) "
            "or copy it from a template that has one");
    }
    // Runs before the clip and activity checks, so a Play that ends in one of the warnings below
    // has still stopped the earlier voice.
    Stop();
    const AudioClip* clip = _clip.Get();
    if (clip == nullptr) {
        Log::Warning("AudioSource: " + GetSceneObject().Path() + " has no clip to play");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: " + GetSceneObject().Path() + " is inactive and cannot play '" +
                     clip->Name() + "'");
        return;
    }
    VoiceStart start;
    start.loop = _loop;
    start.pitch = _pitch;
    start.volume = EffectiveVolume();
    _voice = system->Backend().Play(*clip, start);
    // An id of 0 means no voice was started, so there is nothing to track. Otherwise the start
    // volume is remembered as already sent, and PushVolume stays quiet until the volume differs
    // from it.
    if (_voice != 0) {
        _pushedVolume = start.volume;
        system->Track(*this);
    }
}

void AudioSource::Stop() {
    if (_voice == 0) {
        return;
    }
    // With the system gone there is no backend to tell, and only the id is forgotten. The system's
    // list is not touched; its next Refresh drops the source.
    if (AudioSystem* system = _system.Get()) {
        system->Backend().Stop(_voice);
    }
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = _system.Get();
    return _voice != 0 && system != nullptr && system->Backend().IsPlaying(_voice);
}

// With volume 0.5, a group at -20 dB and a distance fade of 0.5, the result is 0.5 * 0.1 * 0.5 =
// 0.025. It can exceed 1, since a group above 0 dB has a gain above 1.
float AudioSource::EffectiveVolume() const {
    float volume = _volume;
    if (const AudioMixerGroup* group = _outputGroup.Get()) {
        volume *= group->Gain();
    }
    if (AudioSystem* system = _system.Get(); system != nullptr && _spatialBlend > 0.0f) {
        volume *= system->SpatialGain(GetTransform().Position(), _spatialBlend);
    }
    return volume;
}

bool AudioSource::PushVolume() {
    if (!IsPlaying()) {
        // Forgets a voice that ended by itself; the false result makes Refresh drop the source
        // from its list.
        _voice = 0;
        return false;
    }
    const float volume = EffectiveVolume();
    // The small tolerance spares the backend a call for rounding differences. `_system` needs no
    // check here, as IsPlaying has just found it present.
    if (std::abs(volume - _pushedVolume) > 1e-5f) {
        _system->Backend().SetVolume(_voice, volume);
        _pushedVolume = volume;
    }
    return true;
}

}  // namespace Platform
