/*
 * Converts a clip's 16-bit samples to the device's format on demand. Read takes converted bytes
 * out of an SDL audio stream and calls Feed when it runs short; Feed puts in one block from memory
 * or from the file, and flushes when there are no more. A normal end and a failure both set _over,
 * which stops Read and is never cleared.
 */
#include "platform/audio/sdl_clip_stream.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Platform {

// The source rate must be above zero, as the expected size divides by it. One second at 44100 Hz,
// taken as 22050 Hz for a 44100 Hz 16-bit stereo device, is reckoned as (88200 + 64) * 4 = 353056
// bytes; the 64 frames are slack for rounding.
SdlClipStream::SdlClipStream(const AudioClip& clip, int sourceRate, const DeviceFormat& device, bool loop)
    : _name(clip.Name()),
      _clipRate(clip.SampleRate()),
      _channels(static_cast<std::size_t>(clip.Channels())),
      _samples(clip.Samples()),
      // A looping clip without frames would make nothing forever.
      _loop(loop && clip.FrameCount() > 0),
      _expectedBytes(
          (static_cast<std::size_t>(static_cast<double>(clip.FrameCount()) * device.rate / sourceRate) + 64) *
          device.FrameBytes()),
      _stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), sourceRate, device.format,
                                 static_cast<Uint8>(device.channels), device.rate)) {
    if (!_stream) {
        throw std::runtime_error("cannot convert '" + _name + "' for the device: " + SDL_GetError());
    }
    if (const AudioClipFile* file = clip.File()) {
        // Opening the file here lets a missing one throw to the maker of the stream instead of
        // failing later during mixing.
        _file.emplace(*file);
        _block.resize(BLOCK_FRAMES * _channels);
    }
}

SdlClipStream::~SdlClipStream() = default;

std::size_t SdlClipStream::Read(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size() && !IsOver()) {
        const int got =
            SDL_AudioStreamGet(_stream.get(), out.data() + filled, static_cast<int>(out.size() - filled));
        if (got < 0) {
            Fail("the conversion failed");
            break;
        }
        filled += static_cast<std::size_t>(got);
        // Getting few or no bytes is normal, since the conversion may need more input first. Feed
        // returns false only after setting _over.
        if (filled < out.size() && !Feed()) {
            break;
        }
    }
    return filled;
}

std::vector<std::uint8_t> SdlClipStream::ReadAll() {
    std::vector<std::uint8_t> pcm;
    pcm.reserve(_expectedBytes);
    std::vector<std::uint8_t> piece(16 * 1024);
    std::size_t got = 0;
    // A short piece marks the end: 40000 bytes come as 16384, 16384 and 7232. A looping stream
    // would fill each piece and never leave this loop.
    do {
        got = Read(piece);
        pcm.insert(pcm.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    } while (got == piece.size());
    return pcm;
}

// After the last block the stream is flushed, so its tail comes out; a looping stream then starts
// afresh, as a converted chunk that starts over would.
bool SdlClipStream::Feed() {
    // Read calls Feed only after getting less than it asked for, so a flushed stream that arrives
    // here has already given out its tail.
    if (_flushed) {
        if (!_loop) {
            _over.store(true, std::memory_order_release);
            return false;
        }
        SDL_AudioStreamClear(_stream.get());
        _flushed = false;
        _position = 0;
        if (_file && !_file->Rewind()) {
            Fail("the file cannot seek back to its start");
            return false;
        }
    }
    std::span<const std::int16_t> block;
    if (_file) {
        const std::optional<std::size_t> read = _file->Read(_block);
        if (!read) {
            Fail("the file is cut short or unreadable");
            return false;
        }
        block = std::span(_block).first(*read);
    } else {
        // At the end this is an empty span, which triggers the flush below. 10000 mono samples go
        // in as 4116, 4116 and 1768, then 0.
        block = _samples.subspan(_position, std::min(BLOCK_FRAMES * _channels, _samples.size() - _position));
        _position += block.size();
    }
    const int status =
        block.empty() ? SDL_AudioStreamFlush(_stream.get())
                      : SDL_AudioStreamPut(_stream.get(), block.data(), static_cast<int>(block.size_bytes()));
    if (status != 0) {
        Fail("the conversion failed");
        return false;
    }
    _flushed = block.empty();
    return true;
}

// The reason and frame are written before the release stores, so a thread that sees _failed can
// read them. _failed is set before _over; otherwise Update could see the stream over, find no
// failure and release it without logging.
void SdlClipStream::Fail(const char* why) {
    _failure = why;
    _failedFrame = _file ? _file->Position() : _position / _channels;
    _failed.store(true, std::memory_order_release);
    _over.store(true, std::memory_order_release);
}

std::optional<std::string> SdlClipStream::Failure() const {
    if (!_failed.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    char seconds[32];
    // Uses the clip's own rate, so the time is a place in the file whatever the pitch: frame
    // 529200 at 44100 Hz gives 12.00 s.
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(_failedFrame) / _clipRate);
    return "'" + _name + "' breaks off at " + seconds + " s: " + _failure;
}

}  // namespace Platform
