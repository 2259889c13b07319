/*
 * Holds an effect's clips and mixer group through object handles and hands out one random clip per
 * request.
 */
#include "toolkit/sound/audio_fx_info.h"

#include "toolkit/extensions/list_extensions.h"

namespace Game::Common::ToolsExtensions {

AudioFxInfo::AudioFxInfo(Platform::AudioMixerGroup* audioChannel,
                         const std::vector<const Platform::AudioClip*>& clips)
    : _audioChannel(audioChannel) {
    // A null clip is stored, not filtered out, so HasClips can be true while GetClip draws an
    // entry that gives nullptr.
    _clips.reserve(clips.size());
    for (const Platform::AudioClip* clip : clips) {
        _clips.emplace_back(clip);
    }
}

void AudioFxInfo::FixChannel(Platform::AudioMixerGroup* newChannel) {
    _audioChannel = Platform::ObjectRef<Platform::AudioMixerGroup>(newChannel);
}

const Platform::AudioClip* AudioFxInfo::GetClip() const {
    return Tarnel::Extensions::ListExtensions::GetRandomElement(_clips).Get();
}

}  // namespace Game::Common::ToolsExtensions
