#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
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

}  // namespace Platform::Testing
