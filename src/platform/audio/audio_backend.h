#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace Platform {

class Clock;

// One playback of a clip; 0 is no playback.
using VoiceId = std::uint64_t;

// How a voice starts. `volume` is the effective one (source volume, group gains and distance applied);
// `pitch` scales the playback speed and lies within MIN_PITCH..MAX_PITCH.
struct VoiceStart {
    static constexpr float MIN_PITCH = 0.05f;
    static constexpr float MAX_PITCH = 4.0f;

    bool loop = false;
    float pitch = 1.0f;
    float volume = 1.0f;
};

// The output device behind the audio sources: starts, stops and levels voices. Game thread only.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // "sdl_mixer" or "null".
    virtual std::string_view Name() const = 0;
    // Starts the clip; returns 0 (after logging why) when it cannot be played now.
    virtual VoiceId Play(const AudioClip& clip, const VoiceStart& start) = 0;
    // Ends the voice at once; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    // Whether the voice is still sounding: started and neither stopped nor at the end of its clip.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Changes a playing voice's effective volume (0..1).
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Once per frame: forgets finished voices and frees data kept for clips that are gone.
    virtual void Update() = 0;
    // Holds every voice where it is (they still count as playing), or lets them go on; voices
    // started while paused wait too.
    virtual void SetPaused(bool paused) = 0;
};

// The SDL_mixer backend on the default output device, or, when no device can be opened (or
// `silent` asks for none, as headless runs do), the null backend timed by `clock`. A failed device
// writes one warning and the game goes on without sound.
std::unique_ptr<IAudioBackend> OpenAudioBackend(const Clock& clock, bool silent);

}  // namespace Platform
