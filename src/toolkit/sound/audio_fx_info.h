#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/object_ref.h"
#include "toolkit/sound/audio_mixer_group_source.h"

namespace Game::Common::ToolsExtensions {

// An effect sound as content describes it: a few interchangeable clips and the group they play on.
class AudioFxInfo final : public Sound::IAudioMixerGroupSource {
public:
    AudioFxInfo() = default;
    AudioFxInfo(Platform::AudioMixerGroup* audioChannel,
                const std::vector<const Platform::AudioClip*>& clips);

    Platform::AudioMixerGroup* Channel() const override { return _audioChannel.Get(); }
    void FixChannel(Platform::AudioMixerGroup* newChannel) override;

    // Whether there is a clip to choose from.
    bool HasClips() const { return !_clips.empty(); }
    // A clip drawn at random from the toolkit's random source; nullptr when there are none (or the
    // one drawn was unloaded).
    const Platform::AudioClip* GetClip() const;

private:
    Platform::ObjectRef<Platform::AudioMixerGroup> _audioChannel;
    std::vector<Platform::ObjectRef<const Platform::AudioClip>> _clips;
};

}  // namespace Game::Common::ToolsExtensions
