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
// DISABLED_SOUND_VOLUME (at 0) to the parameter's level at start-up (at 1). Music and effects each
// have a mute switch, stored too, that silences the group and keeps its volume. The stored volumes and
// switches are applied one frame after construction.
class SoundVolumeService {
public:
    static constexpr float DISABLED_SOUND_VOLUME = -80.0f;
    // Each is both the mixer's exposed parameter and the preference key of that volume.
    static constexpr std::string_view MUSIC_KEY = "MusicVolume";
    static constexpr std::string_view SFX_KEY = "SfxVolume";
    static constexpr std::string_view AMBIENCE_KEY = "AmbienceVolume";
    // Preference keys of the mute switches (int, 1 for muted).
    static constexpr std::string_view MUSIC_MUTED_KEY = "MusicMuted";
    static constexpr std::string_view SFX_MUTED_KEY = "SfxMuted";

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

    // The mute switches of music and effects (effects include interface sounds), false until set.
    const Platform::IReadOnlyReactiveProperty<bool>& MusicMuted() const { return _musicMuted; }
    const Platform::IReadOnlyReactiveProperty<bool>& SfxMuted() const { return _sfxMuted; }
    // Silences the group (or gives it back its volume), stores the switch and saves the store at once.
    // The volume itself is kept.
    void SetMusicMuted(bool muted);
    void SetSfxMuted(bool muted);

    // Moves a source whose group belongs to another mixer onto the same-named group of ours (the
    // source is changed in place); logs an error when ours has no such group.
    void CheckSfxAudioChannel(Sound::IAudioMixerGroupSource& channelSource);

    Platform::AudioMixer& Mixer() const { return *_audioMixer; }

private:
    void Init();
    float ReadDefault(std::string_view key) const;
    // Gives the mixer and the property the volume and stores it; a player's choice is synced to the
    // disk at once (`syncNow`), the stored volume applied at start is saved with the frame's changes.
    void SetAudioVolume(std::string_view key, float defaultVolume, Platform::ReactiveProperty<float>& volume,
                        bool muted, float normalizedVolume, bool syncNow = true);
    void SetMuted(std::string_view mutedKey, Platform::ReactiveProperty<bool>& muted, bool value,
                  std::string_view key, float defaultVolume, float volume);
    // The mixer level of a normalised volume.
    static float Level(float defaultVolume, float normalizedVolume, bool muted);

    Platform::AudioMixer* _audioMixer;
    Platform::IPreferenceStore* _preferences;
    std::map<std::string, Platform::ObjectRef<Platform::AudioMixerGroup>, std::less<>> _groups;
    Platform::ReactiveProperty<float> _musicVolume;
    Platform::ReactiveProperty<float> _sfxVolume;
    Platform::ReactiveProperty<float> _ambienceVolume;
    Platform::ReactiveProperty<bool> _musicMuted{false};
    Platform::ReactiveProperty<bool> _sfxMuted{false};
    float _defaultMusicVolume;
    float _defaultSfxVolume;
    float _defaultAmbienceVolume;
    Platform::TimerHandle _init;
};

}  // namespace Game::Services
