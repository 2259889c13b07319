#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/object_ref.h"

namespace Platform {

// A decoded sound: signed 16-bit samples, interleaved by channel (mono or stereo). Audio sources and
// the sound code hold clips through ObjectRef, so a clip unloaded from the resource store reads empty.
class AudioClip : public Trackable {
public:
    // Throws std::invalid_argument for a sample rate of 0 or less, a channel count other than 1 or 2,
    // or a sample count that is not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip() = default;

    // The content path it was loaded from, or the name a test gave it.
    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Samples per channel.
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // Seconds the clip lasts at pitch 1.
    float Length() const;
    const std::vector<std::int16_t>& Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

}  // namespace Platform
