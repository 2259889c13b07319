#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file_reader.h"

namespace Platform {

// The output format of an audio device.
struct DeviceFormat {
    int rate = 0;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;

    std::size_t FrameBytes() const {
        return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    }
};

// A clip converted to the device's format as it is read: its samples, from memory or (for a
// streamed clip) from its file, go through an SDL audio stream block by block, taken as played at
// `sourceRate` (its rate times the pitch). A looping stream plays the whole converted clip again
// and again, the same bytes a looping converted chunk would play. Memory stays at a few blocks
// whatever the clip's length. Made on the game thread; then read by one thread at a time.
class SdlClipStream {
public:
    // Frames put into the conversion at a time (4 KB of an 8-bit mono file, 16 KB of 16-bit stereo).
    // SDL's stream drops the fraction of a frame a block makes at a new rate, so this is a multiple
    // of 147: 22.05 and 44.1 kHz clips then make whole frames at 48 kHz too.
    static constexpr std::size_t BLOCK_FRAMES = 28 * 147;

    // A decoded clip must outlive the stream; a streamed one is read from its file. Throws
    // std::runtime_error naming the clip when the file cannot be opened or SDL cannot convert.
    SdlClipStream(const AudioClip& clip, int sourceRate, const DeviceFormat& device, bool loop);
    ~SdlClipStream();
    SdlClipStream(const SdlClipStream&) = delete;
    SdlClipStream& operator=(const SdlClipStream&) = delete;

    // Fills `out` with the next converted bytes; returns how many, fewer than asked only once the
    // stream is over.
    std::size_t Read(std::span<std::uint8_t> out);
    // All of a stream that does not loop, in one buffer of the converted size.
    std::vector<std::uint8_t> ReadAll();

    // The clip ended (without looping), or the stream failed; any thread.
    bool IsOver() const { return _over.load(std::memory_order_acquire); }
    // Why the stream failed ("'music.wav' breaks off at 12.30 s: ..."), or nullopt while it has not;
    // any thread.
    std::optional<std::string> Failure() const;

private:
    struct StreamDeleter {
        void operator()(SDL_AudioStream* stream) const noexcept { SDL_FreeAudioStream(stream); }
    };

    // Puts the next block into the conversion; false once there is nothing more to put.
    bool Feed();
    void Fail(const char* why);

    std::string _name;
    int _clipRate;
    std::size_t _channels;
    std::span<const std::int16_t> _samples;
    std::optional<WavFileReader> _file;
    std::vector<std::int16_t> _block;
    std::size_t _position = 0;
    bool _loop;
    bool _flushed = false;
    std::size_t _expectedBytes = 0;
    std::unique_ptr<SDL_AudioStream, StreamDeleter> _stream;
    std::atomic<bool> _over{false};
    std::atomic<bool> _failed{false};
    // Written before _failed is set.
    const char* _failure = "";
    std::uint64_t _failedFrame = 0;
};

}  // namespace Platform
