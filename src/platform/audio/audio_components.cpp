/*
 * Teaches the component registry to build an AudioSource and to fill it from a scene file's
 * properties. One callback makes the source with the audio system, the other applies the settings
 * through the source's own setters, so their clamping and checks hold for scene data too.
 */
#include "platform/audio/audio_components.h"

#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/component_registry.h"

namespace Platform {

// The callbacks keep references to `system` and `mixer`, so both must still exist whenever the
// registry runs them.
void RegisterAudioComponents(ComponentRegistry& registry, AudioSystem& system, AudioMixer& mixer) {
    registry.Register<AudioSource>(
        "AudioSource", [&system] { return std::make_unique<AudioSource>(&system); },
        [&mixer](AudioSource& source, ComponentProperties& properties) {
            // Each fallback is the source's current value, so a property the scene leaves out
            // changes nothing.
            source.SetVolume(properties.GetFloat("volume", source.Volume()));
            source.SetPitch(properties.GetFloat("pitch", source.Pitch()));
            source.SetLoop(properties.GetBool("loop", source.Loop()));
            source.SetSpatialBlend(properties.GetFloat("spatialBlend", source.SpatialBlend()));
            source.SetEnabled(properties.GetBool("enabled", source.IsEnabled()));
            if (properties.Has("group")) {
                const std::string name = properties.GetString("group");
                AudioMixerGroup* group = mixer.FindGroup(name);
                if (group == nullptr) {
                    properties.Fail("group", "mixer '" + mixer.Name() + "' has no group '" + name + "'");
                }
                source.SetOutputGroup(group);
            }
        });
}

}  // namespace Platform
