#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace Platform {

// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo (the
// extensible header included), converted to 16-bit samples. Safe to call on any thread.
class WavDecoder {
public:
    // Clips at least this long are streamed from their file as they play rather than decoded: in the
    // device's format a second takes 176 KB, so music and ambience would hold megabytes.
    static constexpr double STREAM_FROM_SECONDS = 5.0;

    WavDecoder() = delete;

    // The clip, or nullptr with `error` saying what is wrong with the bytes. A data chunk that claims
    // more bytes than the file holds is read up to the end of the file.
    static std::unique_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                             std::string& error);

    // The clip in `file`: decoded, or, when it lasts `streamFromSeconds` or more, a streamed clip of
    // which only the header has been read. Nullptr with `error` as Decode gives it, or naming what
    // could not be read.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file, std::string name,
                                           std::string& error,
                                           double streamFromSeconds = STREAM_FROM_SECONDS);
};

}  // namespace Platform
