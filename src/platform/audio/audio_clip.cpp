#include "platform/audio/audio_clip.h"

#include <stdexcept>

namespace Platform {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    if (_sampleRate <= 0) {
        throw std::invalid_argument("AudioClip '" + _name + "': the sample rate must be above 0, got " +
                                    std::to_string(_sampleRate));
    }
    if (_channels != 1 && _channels != 2) {
        throw std::invalid_argument("AudioClip '" + _name +
                                    "': only mono and stereo clips are supported, got " +
                                    std::to_string(_channels) + " channels");
    }
    if (_samples.size() % static_cast<std::size_t>(_channels) != 0) {
        throw std::invalid_argument("AudioClip '" + _name + "': " + std::to_string(_samples.size()) +
                                    " samples do not make whole stereo frames");
    }
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(_sampleRate));
}

}  // namespace Platform
