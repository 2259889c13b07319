/*
 * Reads a clip's frames in order and converts them to 16-bit. The place is held twice, in _frame
 * and in the file's own offset, and Rewind and Read move both together.
 */
#include "platform/audio/wav_file_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Platform {

WavFileReader::WavFileReader(const AudioClipFile& file)
    : _file(std::fopen(file.path.string().c_str(), "rb")), _layout(file.layout) {
    if (!_file) {
        throw std::runtime_error("cannot open " + file.path.string());
    }
    // Blocks are read whole, so the library's own buffer would only add a copy.
    std::setvbuf(_file.get(), nullptr, _IONBF, 0);
    if (!Rewind()) {
        throw std::runtime_error("cannot seek in " + file.path.string());
    }
}

bool WavFileReader::Rewind() {
    _frame = 0;
    return std::fseek(_file.get(), static_cast<long>(_layout.dataOffset), SEEK_SET) == 0;
}

std::optional<std::size_t> WavFileReader::Read(std::span<std::int16_t> out) {
    const auto channels = static_cast<std::size_t>(_layout.format.channels);
    const auto frameBytes = static_cast<std::size_t>(_layout.format.blockAlign);
    // Stops at the layout's last frame, so chunks that follow the samples are not played as sound.
    const std::size_t frames = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size() / channels, _layout.FrameCount() - _frame));
    // The buffer never shrinks, so repeated reads of one size allocate only the first time.
    _raw.resize(std::max(_raw.size(), frames * frameBytes));
    if (frames == 0) {
        return 0;
    }
    // _frame is left alone on a short read, so Position gives the start of the block that failed.
    if (std::fread(_raw.data(), frameBytes, frames, _file.get()) != frames) {
        return std::nullopt;
    }
    ToSamples16(std::span(_raw).first(frames * frameBytes), _layout.format, out);
    _frame += frames;
    return frames * channels;
}

}  // namespace Platform
