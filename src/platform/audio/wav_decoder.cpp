/*
 * Turns WAVE bytes or files into clips. Load reads at most the first 64 KB, has ReadWavLayout find
 * the samples there, and picks by duration between a streamed clip and reading the rest for
 * Decode. Decode parses the header again, this time with all the bytes at hand.
 */
#include "platform/audio/wav_decoder.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/audio/wav_format.h"

namespace Platform {
namespace {

// Enough for the header of any file we ship (a few chunks before the samples).
constexpr std::size_t HEAD_BYTES = 64 * 1024;

}  // namespace

std::unique_ptr<AudioClip> WavDecoder::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string& error) {
    const std::optional<WavLayout> layout = ReadWavLayout(bytes, bytes.size(), error);
    if (!layout) {
        return nullptr;
    }
    const WavFormat& format = layout->format;
    const std::span<const std::uint8_t> data = bytes.subspan(
        layout->dataOffset, std::min<std::uint64_t>(layout->dataBytes, bytes.size() - layout->dataOffset));
    // An incomplete last frame is dropped: 1003 bytes at 4 a frame give 250 frames.
    const std::size_t frames = data.size() / static_cast<std::size_t>(format.blockAlign);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(format.channels));
    ToSamples16(data, format, samples);
    return std::make_unique<AudioClip>(std::move(name), format.sampleRate, format.channels,
                                       std::move(samples));
}

std::unique_ptr<AudioClip> WavDecoder::Load(const std::filesystem::path& file, std::string name,
                                            std::string& error, double streamFromSeconds) {
    std::error_code status;
    const std::uint64_t fileSize = std::filesystem::file_size(file, status);
    std::ifstream in(file, std::ios::binary);
    // The size is meaningless when file_size reports an error, so the status is checked before the
    // size is used.
    if (status || !in) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, HEAD_BYTES)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    // There are three outcomes: a layout, an error that ends the load, or neither, which means the
    // head was too short and the whole file is needed.
    if (std::optional<WavLayout> layout = ReadWavLayout(bytes, fileSize, error)) {
        // The header may claim more than the file holds. With 1044 bytes, samples at 44 and a
        // claim of 4000, this leaves 1000.
        layout->dataBytes = std::min(layout->dataBytes, fileSize - layout->dataOffset);
        const double seconds =
            static_cast<double>(layout->FrameCount()) / static_cast<double>(layout->format.sampleRate);
        // An empty clip is decoded rather than streamed, even if the threshold is 0.
        if (layout->FrameCount() > 0 && seconds >= streamFromSeconds) {
            return std::make_unique<AudioClip>(std::move(name), AudioClipFile{file, *layout});
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    // A short clip, or a header longer than the head: decode the whole file.
    bytes.resize(static_cast<std::size_t>(fileSize));
    // The head stays in place after the resize and reading goes on where it stopped: a file of
    // 100000 bytes has 34464 left, one within the head has none.
    const auto rest = static_cast<std::streamsize>(fileSize - std::min<std::uint64_t>(fileSize, HEAD_BYTES));
    if (rest > 0 && !in.read(reinterpret_cast<char*>(bytes.data()) + HEAD_BYTES, rest)) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    return Decode(bytes, std::move(name), error);
}

}  // namespace Platform
