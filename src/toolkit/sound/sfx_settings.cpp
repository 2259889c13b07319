/*
 * Holds the four template pointers as object references without checking them, so whoever reads
 * the getters has to handle a null.
 */
#include "toolkit/sound/sfx_settings.h"

namespace Game::Sound {

SfxSettings::SfxSettings(const Platform::AudioSource* musicAudioSource,
                         const Platform::AudioSource* environmentAudioSource,
                         const SoundPlayer* sfxSoundPlayer, const SoundPlayer* uiSoundPlayer)
    : _musicAudioSource(musicAudioSource),
      _environmentAudioSource(environmentAudioSource),
      _sfxSoundPlayer(sfxSoundPlayer),
      _uiSoundPlayer(uiSoundPlayer) {}

}  // namespace Game::Sound
