#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/audio/audio_mixer.h"
#include "platform/core/scheduler.h"
#include "platform/reactive/reactive_property.h"
#include "platform/scene/object_ref.h"
#include "platform/storage/preference_store.h"
#include "toolkit/sound/audio_mixer_group_source.h"

namespace Game::Services {

// The player's three volumes (music, effects, ambience), each 0..1, on the mixer's decibel
// parameters and in the preference store. A volume maps linearly in decibels from
// DISABLED_SOUND_VOLUME (at 0) to the parameter's level at start-up (at 1). The stored volumes are
// applied one frame after construction.
class SoundVolumeService {
public:
    static constexpr float DISABLED_SOUND_VOLUME = -80.0f;
    // Each is both the mixer's exposed parameter and the preference key of that volume.
    static constexpr std::string_view MUSIC_KEY = "MusicVolume";
    static constexpr std::string_view SFX_KEY = "SfxVolume";
    static constexpr std::string_view AMBIENCE_KEY = "AmbienceVolume";

    // The mixer, the store and the scheduler must outlive the service.
    SoundVolumeService(Platform::AudioMixer& audioMixer, Platform::IPreferenceStore& preferences,
                       Platform::Scheduler& scheduler);
    SoundVolumeService(const SoundVolumeService&) = delete;
    SoundVolumeService& operator=(const SoundVolumeService&) = delete;

    // The volumes, not-a-number until first set.
    const Platform::IReadOnlyReactiveProperty<float>& MusicVolume() const { return _musicVolume; }
    const Platform::IReadOnlyReactiveProperty<float>& SfxVolume() const { return _sfxVolume; }
    const Platform::IReadOnlyReactiveProperty<float>& AmbienceVolume() const { return _ambienceVolume; }

    // Clamps to 0..1; a value approximately equal to the current one changes nothing. Otherwise sets
    // the mixer parameter, stores the value and saves the store at once, then publishes it. Throws
    // std::invalid_argument for a value that is not a number.
    void SetMusicVolume(float normalizedVolume);
    void SetSfxVolume(float normalizedVolume);
    void SetAmbienceVolume(float normalizedVolume);

    // Moves a source whose group belongs to another mixer onto the same-named group of ours (the
    // source is changed in place); logs an error when ours has no such group.
    void CheckSfxAudioChannel(Sound::IAudioMixerGroupSource& channelSource);

    Platform::AudioMixer& Mixer() const { return *_audioMixer; }

private:
    void Init();
    float ReadDefault(std::string_view key) const;
    void SetAudioVolume(std::string_view key, float defaultVolume, Platform::ReactiveProperty<float>& volume,
                        float normalizedVolume);

    Platform::AudioMixer* _audioMixer;
    Platform::IPreferenceStore* _preferences;
    std::map<std::string, Platform::ObjectRef<Platform::AudioMixerGroup>, std::less<>> _groups;
    Platform::ReactiveProperty<float> _musicVolume;
    Platform::ReactiveProperty<float> _sfxVolume;
    Platform::ReactiveProperty<float> _ambienceVolume;
    float _defaultMusicVolume;
    float _defaultSfxVolume;
    float _defaultAmbienceVolume;
    Platform::TimerHandle _init;
};

}  // namespace Game::Services
