#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace Platform {

class AudioSystem;

// Plays one clip at a time from its object's position: loop flag, pitch, volume, output group and
// 2D/3D blend are its settings, and a copy of the component takes them (never the playback).
// Disabling or destroying the component stops it.
class AudioSource : public CopyableComponent<AudioSource> {
public:
    // A source that plays through `system`; one made without a system can be configured and copied
    // (a template) but throws when asked to play.
    explicit AudioSource(AudioSystem* system = nullptr);
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioSystem* System() const { return _system.Get(); }

    // The clip to play, or nullptr. Changing the clip stops the current playback.
    const AudioClip* Clip() const { return _clip.Get(); }
    void SetClip(const AudioClip* clip);
    // Whether playback starts over at the clip's end; takes effect at the next Play.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Playback speed (and so the clip's length) factor, kept within VoiceStart::MIN_PITCH..MAX_PITCH;
    // takes effect at the next Play. Throws std::invalid_argument for a value that is not a number.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    // 0..1 (clamped); applies to a playing voice at once.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // The mixer group the output goes to, or nullptr for none (then only the volume applies).
    AudioMixerGroup* OutputGroup() const { return _outputGroup.Get(); }
    void SetOutputGroup(AudioMixerGroup* group);
    // 0 plays flat (2D), 1 fades with the distance to the listener (3D); clamped to 0..1.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);

    // Starts the clip from its beginning (a playing one starts over). Does nothing, with a warning,
    // without a clip or on an inactive object. Throws std::logic_error without an audio system.
    void Play();
    // Ends the playback at once.
    void Stop();
    // Whether the clip is sounding: played, and neither stopped nor at its end.
    bool IsPlaying() const;
    // Volume times the output group's gain times the distance fade.
    float EffectiveVolume() const;

protected:
    void OnDisable() override { Stop(); }

private:
    friend class AudioSystem;
    // Sends the effective volume to the backend if it changed; false once the voice is over.
    bool PushVolume();

    ObjectRef<AudioSystem> _system;
    ObjectRef<const AudioClip> _clip;
    ObjectRef<AudioMixerGroup> _outputGroup;
    bool _loop = false;
    float _pitch = 1.0f;
    float _volume = 1.0f;
    float _spatialBlend = 0.0f;
    VoiceId _voice = 0;
    float _pushedVolume = -1.0f;
};

}  // namespace Platform
