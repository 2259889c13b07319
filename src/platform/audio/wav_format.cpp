/*
 * Finds the samples in a WAVE file and converts them to 16-bit. ReadWavLayout walks the chunks,
 * remembers the format and returns once it meets the data chunk, having put the format through
 * CheckFormat. ToSamples16 relies on those checks when it divides by the block size and picks a
 * conversion.
 */
#include "platform/audio/wav_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Puts the bytes together in little-endian order whatever the machine's own order: 0x44 0xAC gives
// 0xAC44, or 44100.
std::uint16_t ReadU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* at) {
    // Widened before shifting, since a top byte of 128 or more shifted by 24 would overflow an
    // int.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Compares exactly four bytes, so the trailing space in 'fmt ' counts, and four bytes must be
// readable.
bool IsTag(const std::uint8_t* at, const char* tag) {
    return std::memcmp(at, tag, 4) == 0;
}

std::int16_t ToSample16(const std::uint8_t* at, const WavFormat& format) {
    switch (format.bitsPerSample) {
        case 8:  // unsigned, centred on 128
            // Maps 0 to -32768, 128 to 0 and 255 to 32512.
            return static_cast<std::int16_t>((static_cast<int>(at[0]) - 128) * 256);
        case 16:
            return static_cast<std::int16_t>(ReadU16(at));
        case 24:
            // Keeps the upper two bytes and drops the lowest: 0x123456 becomes 0x1234.
            return static_cast<std::int16_t>(at[1] | (at[2] << 8));
        default:
            break;
    }
    // CheckFormat lets no other sizes through, so samples that get here have 32 bits, and the tag
    // tells float from integer.
    if (format.tag == FORMAT_FLOAT) {
        const std::uint32_t bits = ReadU32(at);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // NaN would pass through the clamp, and rounding it has no defined value. Infinities
        // become silence as well, not full volume.
        if (!std::isfinite(value)) {
            value = 0.0f;
        }
        // Scaling by 32767 keeps 1.0 within range; -1.0 gives -32767 and 0.5 gives 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    }
    return static_cast<std::int16_t>(ReadU32(at) >> 16);
}

std::optional<std::string> CheckFormat(const WavFormat& format) {
    if (format.tag != FORMAT_PCM && format.tag != FORMAT_FLOAT) {
        return "unsupported sample format " + std::to_string(format.tag) + " (only PCM and float)";
    }
    if (format.channels != 1 && format.channels != 2) {
        return std::to_string(format.channels) + " channels (only mono and stereo)";
    }
    // The file's unsigned rate was cast to int, so values from 2147483648 up arrive as negative
    // numbers and are refused here.
    if (format.sampleRate <= 0) {
        return "sample rate " + std::to_string(format.sampleRate);
    }
    const bool pcmBits =
        format.tag == FORMAT_PCM && (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                     format.bitsPerSample == 24 || format.bitsPerSample == 32);
    const bool floatBits = format.tag == FORMAT_FLOAT && format.bitsPerSample == 32;
    if (!pcmBits && !floatBits) {
        return "unsupported " + std::to_string(format.bitsPerSample) + "-bit samples";
    }
    // 16-bit stereo needs 2 * 16 / 8 = 4. This also rules out a block size of 0, by which later
    // code divides.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8) {
        return "block size " + std::to_string(format.blockAlign) + " does not fit " +
               std::to_string(format.channels) + " channels of " + std::to_string(format.bitsPerSample) +
               " bits";
    }
    return std::nullopt;
}

}  // namespace

// Takes the first bytes of a file together with its full size. No layout and an empty error means
// the head ends too early, and the caller should try again with more. That cannot happen when the
// head is the whole file, as in Decode.
std::optional<WavLayout> ReadWavLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                       std::string& error) {
    error.clear();
    if (head.size() < 12 && fileSize > head.size()) {
        return std::nullopt;
    }
    if (head.size() < 12 || !IsTag(head.data(), "RIFF") || !IsTag(head.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<WavFormat> format;
    // Starts after 'RIFF', the size and 'WAVE'. Being 64 bits wide, it cannot wrap when a 32-bit
    // chunk length is added, and it grows by at least 8 each round, so the walk ends.
    std::uint64_t offset = 12;
    while (offset + 8 <= fileSize) {
        if (offset + 8 > head.size()) {
            return std::nullopt;
        }
        const std::uint8_t* header = head.data() + offset;
        const std::uint64_t declared = ReadU32(header + 4);
        const std::uint64_t body = offset + 8;
        if (IsTag(header, "fmt ")) {
            // The loop condition keeps body within the file, so this subtraction cannot go below
            // zero.
            const std::uint64_t available = std::min(declared, fileSize - body);
            if (available < 16) {
                error = "the 'fmt ' chunk is too short";
                return std::nullopt;
            }
            const std::uint8_t* at = head.data() + body;
            WavFormat read;
            // The file has these bytes but the head does not, which calls for a longer head rather
            // than an error.
            if (body + 16 > head.size()) {
                return std::nullopt;
            }
            read.tag = ReadU16(at);
            read.channels = ReadU16(at + 2);
            read.sampleRate = static_cast<int>(ReadU32(at + 4));
            read.blockAlign = ReadU16(at + 12);
            read.bitsPerSample = ReadU16(at + 14);
            if (read.tag == FORMAT_EXTENSIBLE) {
                if (available < 40) {
                    error = "the extensible 'fmt ' chunk is too short";
                    return std::nullopt;
                }
                if (body + 26 > head.size()) {
                    return std::nullopt;
                }
                read.tag = ReadU16(at + 24);  // the first two bytes of the sub-format GUID
            }
            format = read;
        } else if (IsTag(header, "data")) {
            if (!format) {
                error = "no 'fmt ' chunk before the samples";
                return std::nullopt;
            }
            if (std::optional<std::string> problem = CheckFormat(*format)) {
                error = *problem;
                return std::nullopt;
            }
            // The length is returned as declared, even past the end of the file; WavDecoder cuts
            // it to what is there.
            return WavLayout{*format, body, declared};
        }
        // Chunks are padded to an even length.
        offset = body + declared + (declared & 1U);
    }
    error = format ? "no 'data' chunk" : "no 'fmt ' chunk before the samples";
    return std::nullopt;
}

void ToSamples16(std::span<const std::uint8_t> bytes, const WavFormat& format, std::span<std::int16_t> out) {
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
    // Counts whole blocks and stops at the smaller side: 10 bytes of 16-bit stereo hold 2 blocks,
    // so 4 samples are written, and the rest of a larger output is left untouched.
    const std::size_t samples =
        std::min(out.size(), bytes.size() / static_cast<std::size_t>(format.blockAlign) *
                                 static_cast<std::size_t>(format.channels));
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = ToSample16(bytes.data() + i * bytesPerSample, format);
    }
}

}  // namespace Platform
