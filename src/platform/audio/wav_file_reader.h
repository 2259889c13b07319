#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Platform {

// Reads a streamed clip's samples from its file, a block at a time, as 16-bit samples. Made on the
// game thread, then used by one thread at a time (the audio device's).
class WavFileReader {
public:
    // Opens the file at its first frame; throws std::runtime_error naming the file when it cannot.
    explicit WavFileReader(const AudioClipFile& file);

    // Reads the next whole frames into `out`; returns the samples read, which is 0 once every frame
    // has been read, or nullopt when the file ends before its frames do or cannot be read.
    std::optional<std::size_t> Read(std::span<std::int16_t> out);
    // Goes back to the first frame; false when the file cannot seek.
    bool Rewind();
    // Frames read since the first one.
    std::uint64_t Position() const { return _frame; }

private:
    struct Closer {
        void operator()(std::FILE* file) const noexcept { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, Closer> _file;
    WavLayout _layout;
    std::vector<std::uint8_t> _raw;
    std::uint64_t _frame = 0;
};

}  // namespace Platform
