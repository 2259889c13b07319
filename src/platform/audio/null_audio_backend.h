#pragma once

#include <optional>
#include <unordered_map>

#include "platform/audio/audio_backend.h"
#include "platform/core/clock.h"
#include "platform/scene/object_ref.h"

namespace Platform {

// Plays nothing, but keeps time like a device: a voice lasts its clip's length divided by its pitch
// on the game clock (a looping one until it is stopped, or its clip is unloaded), so headless runs
// and tests see the same IsPlaying answers as a real device would give.
class NullAudioBackend final : public IAudioBackend {
public:
    explicit NullAudioBackend(const Clock& clock) : _clock(&clock) {}

    std::string_view Name() const override { return "null"; }
    VoiceId Play(const AudioClip& clip, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void Update() override;
    // Voices keep time on the game clock, which stands still while the application is paused.
    void SetPaused(bool paused) override { _paused = paused; }
    bool IsPaused() const { return _paused; }

    // The volume a playing voice was last given; none for a voice that is not playing.
    std::optional<float> VolumeOf(VoiceId voice) const;
    // Voices that are playing now.
    std::size_t PlayingCount() const;

private:
    struct Voice {
        ObjectRef<const AudioClip> clip;
        double endTime = 0.0;
        bool loop = false;
        float volume = 1.0f;
    };
    bool IsSounding(const Voice& voice) const;

    const Clock* _clock;
    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    bool _paused = false;
};

}  // namespace Platform
