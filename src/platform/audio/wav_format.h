#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Platform {

// How a WAV file's samples are stored.
struct WavFormat {
    std::uint16_t tag = 0;  // 1 integer PCM, 3 float (an extensible header's sub-format)
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;  // bytes per frame
};

// Where a WAV file's samples lie: its format and the byte range of its 'data' chunk.
struct WavLayout {
    WavFormat format;
    std::uint64_t dataOffset = 0;
    // As the chunk declares it; the file may end sooner.
    std::uint64_t dataBytes = 0;

    std::uint64_t FrameCount() const { return dataBytes / static_cast<std::uint64_t>(format.blockAlign); }
};

// Reads the chunks of a WAV file of `fileSize` bytes up to the start of its samples, from `head`, the
// file's beginning (all of it, or enough to hold the header). Nullopt with `error` saying what is wrong,
// or, when the header goes on past `head`, with `error` left empty.
std::optional<WavLayout> ReadWavLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                       std::string& error);

// Converts whole frames of `bytes` (stored as `format`, which ReadWavLayout checked) to 16-bit samples;
// `out` holds a sample for each channel of each frame.
void ToSamples16(std::span<const std::uint8_t> bytes, const WavFormat& format, std::span<std::int16_t> out);

}  // namespace Platform
