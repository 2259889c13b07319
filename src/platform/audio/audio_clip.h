#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/wav_format.h"
#include "platform/scene/object_ref.h"

namespace Platform {

// The samples of a streamed clip: a WAV file, read block by block while the clip plays.
struct AudioClipFile {
    std::filesystem::path path;
    WavLayout layout;
};

// A sound: either decoded, as signed 16-bit samples interleaved by channel (mono or stereo), or
// streamed from its file (long music and ambience), which holds no samples in memory. Audio sources
// and the sound code hold clips through ObjectRef, so a clip unloaded from the resource store reads
// empty.
class AudioClip : public Trackable {
public:
    // Throws std::invalid_argument for a sample rate of 0 or less, a channel count other than 1 or 2,
    // or a sample count that is not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // A streamed clip; its layout must be one ReadWavLayout accepted. Throws std::invalid_argument
    // as above.
    AudioClip(std::string name, AudioClipFile file);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip() = default;

    // The content path it was loaded from, or the name a test gave it.
    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Samples per channel.
    std::size_t FrameCount() const { return _frameCount; }
    // Seconds the clip lasts at pitch 1.
    float Length() const;
    // The decoded samples; empty for a streamed clip.
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    // Where a streamed clip's samples are, or nullptr for a decoded clip.
    const AudioClipFile* File() const { return _file ? &*_file : nullptr; }

private:
    void Check() const;

    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
    std::optional<AudioClipFile> _file;
    std::size_t _frameCount = 0;
};

}  // namespace Platform
