#pragma once

#include "platform/audio/audio_mixer.h"

namespace Game::Sound {

// Something that names the mixer group its sounds go to, and lets the volume service correct it.
class IAudioMixerGroupSource {
public:
    virtual ~IAudioMixerGroupSource() = default;

    // The group, or nullptr for none.
    virtual Platform::AudioMixerGroup* Channel() const = 0;
    // Replaces the group (with the same-named group of the controlled mixer).
    virtual void FixChannel(Platform::AudioMixerGroup* newChannel) = 0;
};

}  // namespace Game::Sound
