/*
 * Binds component names used in scene files to the sound types, each with a callback that hands
 * the named properties to the component's setters.
 */
#include "toolkit/sound/sound_components.h"

#include "platform/scene/component_registry.h"
#include "toolkit/sound/sfx_settings.h"
#include "toolkit/sound/sound_player.h"

namespace Game::Sound {

void RegisterSoundComponents(Platform::ComponentRegistry& registry) {
    registry.Register<SoundPlayer>("SoundPlayer",
                                   [](SoundPlayer& player, Platform::ComponentProperties& properties) {
                                       // The player's present state is the fallback, so leaving
                                       // out the property changes nothing.
                                       player.SetEnabled(properties.GetBool("enabled", player.IsEnabled()));
                                   });
    registry.Register<SfxSettings>(
        "SfxSettings", [](SfxSettings& settings, Platform::ComponentProperties& properties) {
            // Each reference is stored as GetRef returns it; a null is not rejected here.
            settings.SetMusicAudioSource(properties.GetRef<Platform::AudioSource>("musicAudioSource"));
            settings.SetEnvironmentAudioSource(
                properties.GetRef<Platform::AudioSource>("environmentAudioSource"));
            settings.SetSfxSoundPlayer(properties.GetRef<SoundPlayer>("sfxSoundPlayer"));
            settings.SetUiSoundPlayer(properties.GetRef<SoundPlayer>("uiSoundPlayer"));
        });
}

}  // namespace Game::Sound
