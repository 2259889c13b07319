#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "toolkit/sound/sound_player.h"

namespace Game::Sound {

// The templates the sound manager is built from, as scene data: the audio sources copied once for
// music and ambience, and the sound players the effect and interface pools copy. Any may be missing.
class SfxSettings final : public Platform::CopyableComponent<SfxSettings> {
public:
    SfxSettings() = default;
    SfxSettings(const Platform::AudioSource* musicAudioSource,
                const Platform::AudioSource* environmentAudioSource, const SoundPlayer* sfxSoundPlayer,
                const SoundPlayer* uiSoundPlayer);

    const Platform::AudioSource* MusicAudioSource() const { return _musicAudioSource.Get(); }
    const Platform::AudioSource* EnvironmentAudioSource() const { return _environmentAudioSource.Get(); }
    const SoundPlayer* SfxSoundPlayer() const { return _sfxSoundPlayer.Get(); }
    const SoundPlayer* UiSoundPlayer() const { return _uiSoundPlayer.Get(); }

    void SetMusicAudioSource(const Platform::AudioSource* source) { _musicAudioSource = source; }
    void SetEnvironmentAudioSource(const Platform::AudioSource* source) { _environmentAudioSource = source; }
    void SetSfxSoundPlayer(const SoundPlayer* player) { _sfxSoundPlayer = player; }
    void SetUiSoundPlayer(const SoundPlayer* player) { _uiSoundPlayer = player; }

private:
    Platform::ObjectRef<const Platform::AudioSource> _musicAudioSource;
    Platform::ObjectRef<const Platform::AudioSource> _environmentAudioSource;
    Platform::ObjectRef<const SoundPlayer> _sfxSoundPlayer;
    Platform::ObjectRef<const SoundPlayer> _uiSoundPlayer;
};

}  // namespace Game::Sound
