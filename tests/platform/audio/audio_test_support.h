#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Platform::Testing {

constexpr float FRAME = 1.0f / 60.0f;

// Headless runs use SDL's dummy audio driver, as ctest sets it.
inline void UseDummyAudioDriver() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A quiet 440 Hz mono tone of the given length.
inline std::unique_ptr<AudioClip> MakeToneClip(const std::string& name, float seconds,
                                               int sampleRate = 22050) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>(std::lround(
            3000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / sampleRate)));
    }
    return std::make_unique<AudioClip>(name, sampleRate, 1, std::move(samples));
}

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

struct WavSpec {
    std::uint16_t tag = 1;
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    bool extensible = false;
    bool withFmt = true;
    bool withData = true;
    // Declared data size; 0 means the real size.
    std::uint32_t declaredDataSize = 0;
    // Bytes of the chunk before the samples (odd, so its padding counts).
    std::uint32_t listBytes = 3;
};

// A WAV file with an odd-sized chunk before the samples, so chunk padding is exercised too.
inline Bytes MakeWav(const WavSpec& spec, const Bytes& data) {
    Bytes body;
    PutTag(body, "WAVE");
    if (spec.withFmt) {
        PutTag(body, "fmt ");
        Put32(body, spec.extensible ? 40 : 16);
        Put16(body, spec.extensible ? 0xFFFE : spec.tag);
        Put16(body, static_cast<std::uint32_t>(spec.channels));
        Put32(body, static_cast<std::uint32_t>(spec.rate));
        const int block = spec.channels * spec.bits / 8;
        Put32(body, static_cast<std::uint32_t>(spec.rate * block));
        Put16(body, static_cast<std::uint32_t>(block));
        Put16(body, static_cast<std::uint32_t>(spec.bits));
        if (spec.extensible) {
            Put16(body, 22);
            Put16(body, static_cast<std::uint32_t>(spec.bits));
            Put32(body, 0);
            Put16(body, spec.tag);
            body.insert(body.end(), 14, 0);
        }
    }
    PutTag(body, "LIST");
    Put32(body, spec.listBytes);
    body.insert(body.end(), spec.listBytes + (spec.listBytes & 1U), 'a');
    if (spec.withData) {
        PutTag(body, "data");
        Put32(body,
              spec.declaredDataSize != 0 ? spec.declaredDataSize : static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
    }
    Bytes file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Samples of a loud chirp in the format `spec` describes (8- or 16-bit integer PCM): every frame differs
// from its neighbours, so a sample out of place shows, and the first is not silence.
inline Bytes ChirpData(const WavSpec& spec, std::size_t frames) {
    Bytes data;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int channel = 0; channel < spec.channels; ++channel) {
            const double t = static_cast<double>(i) / spec.rate;
            const double value =
                0.3 + 0.6 * std::sin(2.0 * 3.14159265358979 * (200.0 + 900.0 * t) * t + channel);
            if (spec.bits == 8) {
                data.push_back(static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * value)));
            } else {
                Put16(data,
                      static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(32000.0 * value))));
            }
        }
    }
    return data;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace Platform::Testing
