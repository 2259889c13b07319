#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"

namespace Platform {

// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo (the
// extensible header included), converted to 16-bit samples. Safe to call on any thread.
class WavDecoder {
public:
    WavDecoder() = delete;

    // The clip, or nullptr with `error` saying what is wrong with the bytes. A data chunk that claims
    // more bytes than the file holds is read up to the end of the file.
    static std::unique_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                             std::string& error);
};

}  // namespace Platform
