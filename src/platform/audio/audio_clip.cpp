/*
 * Builds a clip either from decoded samples or from a file's layout, and refuses one whose numbers
 * do not fit together. Both constructors store their members first, then call Check, and only then
 * derive the frame count. Length relies on that count and on the sample rate that Check has proved
 * to be above 0.
 */
#include "platform/audio/audio_clip.h"

#include <stdexcept>

namespace Platform {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    // Has to come before the remainder and the division below: with 0 channels both would divide
    // by zero.
    Check();
    if (_samples.size() % static_cast<std::size_t>(_channels) != 0) {
        throw std::invalid_argument("AudioClip '" + _name + "': " + std::to_string(_samples.size()) +
                                    " samples do not make whole stereo frames");
    }
    _frameCount = _samples.size() / static_cast<std::size_t>(_channels);
}

AudioClip::AudioClip(std::string name, AudioClipFile file)
    : _name(std::move(name)),
      _sampleRate(file.layout.format.sampleRate),
      _channels(file.layout.format.channels),
      _file(std::move(file)) {
    Check();
    // A frame holds one sample per channel, so 2 channels of 16 bits need 2 * 16 / 8 = 4 bytes.
    // The second test catches sizes that agree but are empty, such as 0 bits and 0 bytes.
    if (_file->layout.format.blockAlign != _channels * _file->layout.format.bitsPerSample / 8 ||
        _file->layout.format.blockAlign <= 0) {
        throw std::invalid_argument("AudioClip '" + _name + "': the file's frames are " +
                                    std::to_string(_file->layout.format.blockAlign) +
                                    " bytes, which fit no " +
                                    std::to_string(_file->layout.format.bitsPerSample) + "-bit samples");
    }
    _frameCount = static_cast<std::size_t>(_file->layout.FrameCount());
}

void AudioClip::Check() const {
    if (_sampleRate <= 0) {
        throw std::invalid_argument("AudioClip '" + _name + "': the sample rate must be above 0, got " +
                                    std::to_string(_sampleRate));
    }
    if (_channels != 1 && _channels != 2) {
        throw std::invalid_argument("AudioClip '" + _name +
                                    "': only mono and stereo clips are supported, got " +
                                    std::to_string(_channels) + " channels");
    }
}

float AudioClip::Length() const {
    // Divides in double because a float holds whole numbers exactly only up to 16777216; 66150
    // frames at 44100 Hz give 1.5.
    return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(_sampleRate));
}

}  // namespace Platform
