#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"

namespace Platform {
namespace {

constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_BUFFER_FRAMES = 1024;

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::Device::Device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL audio cannot start: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_BUFFER_FRAMES) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL_mixer cannot open the audio device: " + reason);
    }
    Mix_QuerySpec(&rate, &format, &channels);
}

SdlAudioBackend::Device::~Device() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioBackend::SdlAudioBackend(int channels) : _device(std::make_unique<Device>()) {
    if (channels <= 0) {
        throw std::invalid_argument("SdlAudioBackend: give at least one mixing channel, got " +
                                    std::to_string(channels));
    }
    const int allocated = Mix_AllocateChannels(channels);
    _channelVoices.assign(static_cast<std::size_t>(allocated), 0);
    Mix_SetPostMix(&SdlAudioBackend::CountMixed, this);
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    _chunks.clear();
}

void SdlAudioBackend::CountMixed(void* backend, Uint8* /*stream*/, int bytes) {
    auto* self = static_cast<SdlAudioBackend*>(backend);
    const int frameBytes =
        static_cast<int>(SDL_AUDIO_BITSIZE(self->_device->format) / 8) * self->_device->channels;
    if (frameBytes > 0) {
        self->_mixedFrames += static_cast<std::uint64_t>(bytes / frameBytes);
    }
}

int SdlAudioBackend::DeviceRate() const {
    return _device->rate;
}

const char* SdlAudioBackend::Driver() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr ? driver : "";
}

std::size_t SdlAudioBackend::CachedChunkBytes() const {
    std::size_t bytes = 0;
    for (const auto& cached : _chunks) {
        bytes += cached->pcm.capacity();
    }
    return bytes;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
    const long pitchKey = std::lround(pitch * 100.0f);
    for (const auto& cached : _chunks) {
        if (cached->clip.Get() == &clip && cached->pitchKey == pitchKey) {
            return cached->chunk.get();
        }
    }
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip.SampleRate() * (pitchKey / 100.0))));
    auto cached = std::make_unique<CachedChunk>();
    cached->clip = ObjectRef<const AudioClip>(&clip);
    cached->pitchKey = pitchKey;
    if (!Convert(clip, sourceRate, cached->pcm)) {
        Log::Error("Audio: cannot convert '" + clip.Name() + "' for the device: " + SDL_GetError());
        return nullptr;
    }
    const auto converted = cached->pcm.size();
    cached->chunk.reset(Mix_QuickLoad_RAW(cached->pcm.data(), static_cast<Uint32>(converted)));
    if (!cached->chunk) {
        Log::Error("Audio: cannot make a chunk of '" + clip.Name() + "': " + Mix_GetError());
        return nullptr;
    }
    _chunks.push_back(std::move(cached));
    return _chunks.back()->chunk.get();
}

// A stream fed in blocks rather than SDL_ConvertAudio: that one needs a buffer of the input's size
// times its worst-case growth (16x for 22 kHz mono music), which would be the process's peak memory.
bool SdlAudioBackend::Convert(const AudioClip& clip, int sourceRate, std::vector<std::uint8_t>& pcm) const {
    constexpr std::size_t BLOCK_SAMPLES = 16384;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), sourceRate, _device->format,
                           static_cast<Uint8>(_device->channels), _device->rate);
    if (stream == nullptr) {
        return false;
    }
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(_device->format) / 8 * _device->channels);
    const double framesOut = static_cast<double>(clip.FrameCount()) * _device->rate / sourceRate;
    pcm.clear();
    pcm.reserve((static_cast<std::size_t>(framesOut) + 64) * frameBytes);
    const std::span<const std::int16_t> samples = clip.Samples();
    bool ok = true;
    auto drain = [&] {
        const int available = SDL_AudioStreamAvailable(stream);
        const std::size_t at = pcm.size();
        pcm.resize(at + static_cast<std::size_t>(available));
        const int got = SDL_AudioStreamGet(stream, pcm.data() + at, available);
        ok = ok && got >= 0;
        pcm.resize(at + static_cast<std::size_t>(std::max(0, got)));
    };
    for (std::size_t at = 0; ok && at < samples.size(); at += BLOCK_SAMPLES) {
        const std::span<const std::int16_t> block =
            samples.subspan(at, std::min(BLOCK_SAMPLES, samples.size() - at));
        ok = SDL_AudioStreamPut(stream, block.data(), static_cast<int>(block.size_bytes())) == 0;
        if (ok) {
            drain();
        }
    }
    if (ok && SDL_AudioStreamFlush(stream) == 0) {
        drain();
    } else {
        ok = false;
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

int SdlAudioBackend::FindChannel(VoiceId voice) const {
    if (voice == 0) {
        return -1;
    }
    for (std::size_t channel = 0; channel < _channelVoices.size(); ++channel) {
        if (_channelVoices[channel] == voice) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

int SdlAudioBackend::FreeChannel() const {
    for (std::size_t channel = 0; channel < _channelVoices.size(); ++channel) {
        if (Mix_Playing(static_cast<int>(channel)) == 0) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, const VoiceStart& start) {
    if (clip.FrameCount() == 0) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(clip, std::clamp(start.pitch, VoiceStart::MIN_PITCH, VoiceStart::MAX_PITCH));
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: all " + std::to_string(_channelVoices.size()) + " channels are busy; '" +
                     clip.Name() + "' is not played");
        return 0;
    }
    // The level is set while the channel is idle, so the first samples already play at it.
    Mix_Volume(channel, ToMixVolume(start.volume));
    if (Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play '" + clip.Name() + "': " + Mix_GetError());
        return 0;
    }
    if (_paused) {
        Mix_Pause(channel);
    }
    const VoiceId voice = _nextVoice++;
    _channelVoices[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    const int channel = FindChannel(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        _channelVoices[static_cast<std::size_t>(channel)] = 0;
    }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = FindChannel(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    const int channel = FindChannel(voice);
    if (channel >= 0) {
        Mix_Volume(channel, ToMixVolume(volume));
    }
}

void SdlAudioBackend::SetPaused(bool paused) {
    _paused = paused;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlAudioBackend::Update() {
    for (std::size_t channel = 0; channel < _channelVoices.size(); ++channel) {
        if (_channelVoices[channel] != 0 && Mix_Playing(static_cast<int>(channel)) == 0) {
            _channelVoices[channel] = 0;
        }
    }
    std::erase_if(_chunks, [](const auto& cached) { return !cached->clip; });
}

}  // namespace Platform
