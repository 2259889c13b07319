#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game::Sound {

// Registers the sound module's components for scene files:
//   SoundPlayer   enabled (the object also needs an AudioSource)
//   SfxSettings   musicAudioSource, environmentAudioSource (paths to AudioSource objects or
//                 templates), sfxSoundPlayer, uiSoundPlayer (paths to SoundPlayer objects or templates)
// Throws std::logic_error when a name is taken.
void RegisterSoundComponents(Platform::ComponentRegistry& registry);

}  // namespace Game::Sound
