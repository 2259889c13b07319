/*
 * Turns volumes from 0 to 1 into decibel levels, and keeps the mixer, the preference store and the
 * observable properties in step. The constructor reads the full levels and schedules Init, which
 * applies the stored switches and volumes a frame later. Afterwards the volume setters go through
 * SetAudioVolume and the mute setters through SetMuted; both take their mixer level from Level and
 * publish last, so observers hear of a change after it has been applied and stored.
 */
#include "toolkit/sound/sound_volume_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/log.h"
#include "toolkit/extensions/value_types_extensions.h"

namespace Game::Services {

// ReadDefault uses _audioMixer, so that member must stay declared before the three defaults:
// members are initialised in order of declaration.
SoundVolumeService::SoundVolumeService(Platform::AudioMixer& audioMixer,
                                       Platform::IPreferenceStore& preferences,
                                       Platform::Scheduler& scheduler)
    : _audioMixer(&audioMixer),
      _preferences(&preferences),
      _musicVolume(std::numeric_limits<float>::quiet_NaN()),
      _sfxVolume(std::numeric_limits<float>::quiet_NaN()),
      _ambienceVolume(std::numeric_limits<float>::quiet_NaN()),
      // Read now, not in Init: a volume set before Init would otherwise become the full level.
      _defaultMusicVolume(ReadDefault(MUSIC_KEY)),
      _defaultSfxVolume(ReadDefault(SFX_KEY)),
      _defaultAmbienceVolume(ReadDefault(AMBIENCE_KEY)) {
    for (Platform::AudioMixerGroup* group : audioMixer.Groups()) {
        // The groups are collected once, for lookup by name in CheckSfxAudioChannel. If two share
        // a name, emplace keeps the first.
        _groups.emplace(group->Name(), Platform::ObjectRef<Platform::AudioMixerGroup>(group));
    }
    _init = scheduler.AfterFrames(1, [this] { Init(); });
}

float SoundVolumeService::ReadDefault(std::string_view key) const {
    float level = 0.0f;
    // A missing parameter is logged and not thrown, so the other volumes can still be set up.
    if (!_audioMixer->GetFloat(key, level)) {
        Platform::Log::Error("SoundVolumeService: mixer '" + _audioMixer->Name() + "' exposes no parameter " +
                             std::string(key) + "; that volume does nothing");
    }
    return level;
}

void SoundVolumeService::Init() {
    // The switches first, so that the volumes below go to the mixer already muted.
    _sfxMuted.SetValue(_preferences->GetInt(SFX_MUTED_KEY, 0) != 0);
    _musicMuted.SetValue(_preferences->GetInt(MUSIC_MUTED_KEY, 0) != 0);
    // Stored already (or the defaults): no need to hold the first frame for a sync to the disk.
    constexpr bool SYNC_NOW = false;
    // With nothing stored the volume is 1, which Level maps to the parameter's start-up level when
    // not muted.
    SetAudioVolume(SFX_KEY, _defaultSfxVolume, _sfxVolume, _sfxMuted.Value(),
                   _preferences->GetFloat(SFX_KEY, 1.0f), SYNC_NOW);
    SetAudioVolume(MUSIC_KEY, _defaultMusicVolume, _musicVolume, _musicMuted.Value(),
                   _preferences->GetFloat(MUSIC_KEY, 1.0f), SYNC_NOW);
    // Ambience has no mute switch, hence the fixed false.
    SetAudioVolume(AMBIENCE_KEY, _defaultAmbienceVolume, _ambienceVolume, false,
                   _preferences->GetFloat(AMBIENCE_KEY, 1.0f), SYNC_NOW);
}

void SoundVolumeService::SetMusicVolume(float normalizedVolume) {
    SetAudioVolume(MUSIC_KEY, _defaultMusicVolume, _musicVolume, _musicMuted.Value(), normalizedVolume);
}

void SoundVolumeService::SetSfxVolume(float normalizedVolume) {
    SetAudioVolume(SFX_KEY, _defaultSfxVolume, _sfxVolume, _sfxMuted.Value(), normalizedVolume);
}

void SoundVolumeService::SetAmbienceVolume(float normalizedVolume) {
    SetAudioVolume(AMBIENCE_KEY, _defaultAmbienceVolume, _ambienceVolume, false, normalizedVolume);
}

void SoundVolumeService::SetMusicMuted(bool muted) {
    SetMuted(MUSIC_MUTED_KEY, _musicMuted, muted, MUSIC_KEY, _defaultMusicVolume, _musicVolume.Value());
}

void SoundVolumeService::SetSfxMuted(bool muted) {
    SetMuted(SFX_MUTED_KEY, _sfxMuted, muted, SFX_KEY, _defaultSfxVolume, _sfxVolume.Value());
}

void SoundVolumeService::SetMuted(std::string_view mutedKey, Platform::ReactiveProperty<bool>& muted,
                                  bool value, std::string_view key, float defaultVolume, float volume) {
    if (muted.Value() == value) {
        return;
    }
    // Before the stored volume is applied there is no level to give back; Init sets it.
    if (!std::isnan(volume)) {
        _audioMixer->SetFloat(key, Level(defaultVolume, volume, value));
    }
    // The switch is saved before it is published, so an observer that reads the store finds the
    // new value.
    _preferences->SetInt(mutedKey, value ? 1 : 0);
    _preferences->Flush();
    muted.SetValue(value);
}

float SoundVolumeService::Level(float defaultVolume, float normalizedVolume, bool muted) {
    if (muted) {
        return DISABLED_SOUND_VOLUME;
    }
    // With a full level of -10 dB, a volume of 0.25 gives -80 + 70 * 0.25 = -62.5 dB; 0 gives -80
    // and 1 gives -10.
    return DISABLED_SOUND_VOLUME + (defaultVolume - DISABLED_SOUND_VOLUME) * normalizedVolume;
}

void SoundVolumeService::SetAudioVolume(std::string_view key, float defaultVolume,
                                        Platform::ReactiveProperty<float>& volume, bool muted,
                                        float normalizedVolume, bool syncNow) {
    // This has to come before the clamp: std::clamp hands a NaN back unchanged, and it would then
    // reach the mixer and the store.
    if (std::isnan(normalizedVolume)) {
        throw std::invalid_argument("SoundVolumeService: the " + std::string(key) +
                                    " value is not a number; give a volume from 0 to 1");
    }
    const float clamped = std::clamp(normalizedVolume, 0.0f, 1.0f);
    // The clamped value is compared, so asking for 1.7 when the volume is already 1 writes
    // nothing.
    if (Tarnel::Extensions::ValueTypesExtensions::Approximately(clamped, volume.Value())) {
        return;
    }
    // While muted the mixer stays at the silent level, but the new volume is still stored and
    // published, and SetMuted uses it when the sound is switched back on.
    _audioMixer->SetFloat(key, Level(defaultVolume, clamped, muted));
    _preferences->SetFloat(key, clamped);
    if (syncNow) {
        _preferences->Flush();
    }
    volume.SetValue(clamped);
}

void SoundVolumeService::CheckSfxAudioChannel(Sound::IAudioMixerGroupSource& channelSource) {
    const Platform::AudioMixerGroup* channel = channelSource.Channel();
    // Mixers are compared by address, so a group of the same name in another mixer still counts as
    // foreign.
    if (channel == nullptr || &channel->Mixer() == _audioMixer) {
        return;
    }
    auto found = _groups.find(channel->Name());
    // A known name is not enough, since the reference kept for it may be empty; in that case the
    // error below is logged and the source keeps its channel.
    if (found != _groups.end() && found->second) {
        channelSource.FixChannel(found->second.Get());
        return;
    }
    Platform::Log::Error("SoundVolumeService: cannot find group " + channel->Name());
}

}  // namespace Game::Services
