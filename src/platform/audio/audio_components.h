#pragma once

namespace Platform {

class AudioMixer;
class AudioSystem;
class ComponentRegistry;

// Registers the audio components for scene files, made to play through `system`:
//   AudioSource   volume, pitch, loop, spatialBlend (0 flat .. 1 positioned), group (a group name of
//                 `mixer`), enabled
// Clips are set by code, from the resource store. Throws std::logic_error when a name is taken.
void RegisterAudioComponents(ComponentRegistry& registry, AudioSystem& system, AudioMixer& mixer);

}  // namespace Platform
