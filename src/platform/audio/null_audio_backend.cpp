/*
 * Imitates playback without producing sound: a voice is a record with a volume and an end time
 * worked out from the clock when it starts. IsSounding decides whether a voice is still going, and
 * the queries ask it each time, so their answers do not depend on when Update last cleared out
 * ended voices.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>

namespace Platform {

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceStart& start) {
    Voice voice;
    voice.clip = ObjectRef<const AudioClip>(&clip);
    // A looping clip without frames would otherwise sound forever; this way it ends at its start
    // time.
    voice.loop = start.loop && clip.FrameCount() > 0;
    const float pitch = std::clamp(start.pitch, VoiceStart::MIN_PITCH, VoiceStart::MAX_PITCH);
    // Pitch shortens the clip: 3 seconds at a pitch of 2, started at time 10, end at 11.5.
    voice.endTime = _clock->Time() + static_cast<double>(clip.Length()) / static_cast<double>(pitch);
    voice.volume = start.volume;
    const VoiceId id = _nextVoice++;
    _voices.emplace(id, voice);
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

bool NullAudioBackend::IsSounding(const Voice& voice) const {
    // An unloaded clip empties the reference and so ends even a looping voice. At exactly
    // `endTime` the voice is already over.
    return voice.clip && (voice.loop || _clock->Time() < voice.endTime);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto found = _voices.find(voice);
    return found != _voices.end() && IsSounding(found->second);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto found = _voices.find(voice);
    if (found != _voices.end()) {
        found->second.volume = volume;
    }
}

void NullAudioBackend::Update() {
    std::erase_if(_voices, [this](const auto& entry) { return !IsSounding(entry.second); });
}

std::optional<float> NullAudioBackend::VolumeOf(VoiceId voice) const {
    auto found = _voices.find(voice);
    // An ended voice may still be in the map until Update runs, so being found is not enough.
    if (found == _voices.end() || !IsSounding(found->second)) {
        return std::nullopt;
    }
    return found->second.volume;
}

std::size_t NullAudioBackend::PlayingCount() const {
    return static_cast<std::size_t>(std::count_if(
        _voices.begin(), _voices.end(), [this](const auto& entry) { return IsSounding(entry.second); }));
}

}  // namespace Platform
