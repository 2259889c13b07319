/*
 * Plays each voice on one SDL_mixer channel and keeps three arrays, indexed by channel, for its
 * voice id, stream and clip. Play turns the pitch into a source rate, gets a cached converted
 * chunk or a stream fed by a channel effect, and claims an idle channel. Stop and Update give
 * channels back through Release. Update has to run regularly: until then a finished stream keeps
 * its channel busy, and chunks of unloaded clips stay in memory. The device's thread enters
 * through CountMixed and FillFromStream.
 */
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

// Device's constructor loads the library through MixerLibrary::Get, which can report an error, so
// this shortcut is for code that runs once a Device exists.
const MixerLibrary& Mix() {
    return MixerLibrary::Opened();
}

// Maps 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64. The clamp matters below zero too:
// SDL_mixer takes a negative volume as a query and would leave the level unchanged.
int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::Device::Device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL audio cannot start: ") + SDL_GetError());
    }
    std::string error;
    const MixerLibrary* mixer = MixerLibrary::Get(error);
    if (mixer == nullptr) {
        // No destructor runs for an object whose constructor throws, so each failure from here on
        // shuts the subsystem down by hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(error);
    }
    if (mixer->openAudio(DEVICE_RATE, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_BUFFER_FRAMES) != 0) {
        // The reason is copied before the subsystem quits, because later SDL calls may overwrite
        // the text.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL_mixer cannot open the audio device: " + reason);
    }
    // Chunks and streams are converted to the format read back here, which may differ from the one
    // asked for.
    mixer->querySpec(&format.rate, &format.format, &format.channels);
}

SdlAudioBackend::Device::~Device() {
    // Closing goes in the reverse order of opening: the mixer's device first, then the subsystem
    // it runs on.
    Mix().closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioBackend::SdlAudioBackend(int channels) : _device(std::make_unique<Device>()) {
    // The device is already open at this point; throwing destroys _device, which closes it again.
    if (channels <= 0) {
        throw std::invalid_argument("SdlAudioBackend: give at least one mixing channel, got " +
                                    std::to_string(channels));
    }
    // The arrays take their size from what SDL_mixer allocated, so a channel number it accepts is
    // also a valid index here.
    const auto allocated = static_cast<std::size_t>(Mix().allocateChannels(channels));
    _channelVoices.assign(allocated, 0);
    _channelStreams.resize(allocated);
    _channelClips.resize(allocated);
    // Silence of the device's format: it opens signed 16-bit.
    _silence.assign(DEVICE_BUFFER_FRAMES * _device->format.FrameBytes(), 0);
    // SDL_mixer uses these bytes in place without copying, so _silence must not be resized while
    // the chunk lives. For 16-bit stereo it holds 1024 * 4 = 4096 bytes.
    _silenceChunk.reset(Mix().quickLoadRaw(_silence.data(), static_cast<Uint32>(_silence.size())));
    // Comes last because the device's thread may call CountMixed from here on, and that reads
    // _device.
    Mix().setPostMix(&SdlAudioBackend::CountMixed, this);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The hook holds a pointer to this object, so it is removed before anything is torn down.
    Mix().setPostMix(nullptr, nullptr);
    // Halting removes the channels' effects, so no stream is read after this.
    Mix().haltChannel(-1);
    _channelStreams.clear();
    // Freeing a chunk calls into the mixer, so it has to happen while the device is open.
    // _silenceChunk is covered by member order: _device is declared first and so destroyed last.
    _chunks.clear();
}

// Runs on the device's thread after a buffer is mixed, hence the atomic counter. At 4 bytes a
// frame, a buffer of 4096 bytes adds 1024 frames.
void SdlAudioBackend::CountMixed(void* backend, Uint8* /*stream*/, int bytes) {
    auto* self = static_cast<SdlAudioBackend*>(backend);
    const auto frameBytes = static_cast<int>(self->_device->format.FrameBytes());
    if (frameBytes > 0) {
        self->_mixedFrames += static_cast<std::uint64_t>(bytes / frameBytes);
    }
}

// The channel effect of a streaming voice, on the device's thread: the stream's bytes replace the
// silence the channel plays, and SDL_mixer then mixes them at the channel's volume. The file is read
// here, a block of 4-16 KB every few callbacks: well within a callback's 23 ms even from a cold disk
// (bench/audio_stream_bench.cpp), and nothing waits for the game thread, which sleeps when idle.
void SdlAudioBackend::FillFromStream(int /*channel*/, void* samples, int bytes, void* stream) {
    const std::span<std::uint8_t> out(static_cast<std::uint8_t*>(samples), static_cast<std::size_t>(bytes));
    const std::size_t got = static_cast<SdlClipStream*>(stream)->Read(out);
    // Read comes up short once the stream is over; the rest of the buffer is silence until Update
    // releases the channel.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
}

int SdlAudioBackend::DeviceRate() const {
    return _device->format.rate;
}

const char* SdlAudioBackend::Driver() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr ? driver : "";
}

std::size_t SdlAudioBackend::CachedChunkBytes() const {
    std::size_t bytes = 0;
    for (const auto& cached : _chunks) {
        // Capacity rather than size, since ReadAll reserves by an estimate that can exceed the
        // converted length.
        bytes += cached->pcm.capacity();
    }
    return bytes;
}

std::size_t SdlAudioBackend::StreamingVoiceCount() const {
    return static_cast<std::size_t>(std::count_if(_channelStreams.begin(), _channelStreams.end(),
                                                  [](const auto& stream) { return !!stream; }));
}

// Looks for a chunk with the same clip and source rate, and converts the whole clip on the calling
// thread when there is none. The first Play of a clip at a new pitch therefore pays for the
// conversion, and later ones reuse it.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, int sourceRate) {
    for (const auto& cached : _chunks) {
        if (cached->clip.Get() == &clip && cached->sourceRate == sourceRate) {
            return cached->chunk.get();
        }
    }
    auto cached = std::make_unique<CachedChunk>();
    cached->clip = ObjectRef<const AudioClip>(&clip);
    cached->sourceRate = sourceRate;
    try {
        // Never looping here, as ReadAll would not come to an end; a decoded clip loops through
        // the channel's repeat count instead.
        SdlClipStream stream(clip, sourceRate, _device->format, false);
        cached->pcm = stream.ReadAll();
        // ReadAll returns whatever it got before a failure, so a broken conversion shows up only
        // here. Throwing sends it to the same log line as a constructor error.
        if (std::optional<std::string> failure = stream.Failure()) {
            throw std::runtime_error(*failure);
        }
    } catch (const std::runtime_error& error) {
        Log::Error(std::string("Audio: ") + error.what());
        return nullptr;
    }
    // The chunk points into cached->pcm, which must stay unchanged from here on. The entry keeps
    // both together.
    cached->chunk.reset(Mix().quickLoadRaw(cached->pcm.data(), static_cast<Uint32>(cached->pcm.size())));
    if (!cached->chunk) {
        Log::Error("Audio: cannot make a chunk of '" + clip.Name() + "': " + SDL_GetError());
        return nullptr;
    }
    _chunks.push_back(std::move(cached));
    return _chunks.back()->chunk.get();
}

std::unique_ptr<SdlClipStream> SdlAudioBackend::StreamFor(const AudioClip& clip, int sourceRate,
                                                          bool loop) const {
    try {
        return std::make_unique<SdlClipStream>(clip, sourceRate, _device->format, loop);
    } catch (const std::runtime_error& error) {
        Log::Error(std::string("Audio: ") + error.what() + "; '" + clip.Name() + "' is not played");
        return nullptr;
    }
}

int SdlAudioBackend::FindChannel(VoiceId voice) const {
    // 0 marks a free channel in _channelVoices, so searching for it would return a channel that
    // belongs to no voice.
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

// Asks the mixer rather than _channelVoices, so a channel whose chunk has run out can be reused
// before Update clears it; Play then overwrites its entries. Paused channels still count as
// playing.
int SdlAudioBackend::FreeChannel() const {
    for (std::size_t channel = 0; channel < _channelVoices.size(); ++channel) {
        if (Mix().playing(static_cast<int>(channel)) == 0) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

// Returns 0 whenever nothing is played. The per-channel arrays change only after the channel has
// started, so a failed Play leaves them as they were.
VoiceId SdlAudioBackend::Play(const AudioClip& clip, const VoiceStart& start) {
    if (clip.FrameCount() == 0) {
        return 0;
    }
    // One pitch step is 1%, so decoded clips keep at most one chunk per step.
    const long pitchKey =
        std::lround(std::clamp(start.pitch, VoiceStart::MIN_PITCH, VoiceStart::MAX_PITCH) * 100.0f);
    // A higher source rate makes the clip shorter and higher when converted. If the limits allow a
    // pitch of 1.254, its key is 125, and a 44100 Hz clip is taken as 55125 Hz. The lower bound of
    // 1 keeps the rate usable as a divisor.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip.SampleRate() * (pitchKey / 100.0))));
    Mix_Chunk* chunk = nullptr;
    std::unique_ptr<SdlClipStream> stream;
    if (clip.File() != nullptr) {
        stream = StreamFor(clip, sourceRate, start.loop);
        chunk = _silenceChunk.get();
    } else {
        chunk = ChunkFor(clip, sourceRate);
    }
    // For a streamed clip the chunk is the shared silence even when StreamFor failed, so the
    // stream needs its own test.
    if (chunk == nullptr || (clip.File() != nullptr && !stream)) {
        return 0;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: all " + std::to_string(_channelVoices.size()) + " channels are busy; '" +
                     clip.Name() + "' is not played");
        return 0;
    }
    // Registered before the channel starts, so that the first buffer mixed already carries the
    // clip instead of the silence beneath it.
    if (stream &&
        Mix().registerEffect(channel, &SdlAudioBackend::FillFromStream, nullptr, stream.get()) == 0) {
        Log::Warning("Audio: cannot stream '" + clip.Name() + "': " + SDL_GetError());
        return 0;
    }
    // The level is set while the channel is idle, so the first samples already play at it.
    Mix().volume(channel, ToMixVolume(start.volume));
    // A stream's silence repeats without end (-1), because the stream itself decides when the
    // voice is over. A decoded clip repeats only when looping; 0 plays it once. The last -1 sets
    // no time limit.
    if (Mix().playChannelTimed(channel, chunk, start.loop || stream ? -1 : 0, -1) < 0) {
        Log::Warning("Audio: cannot play '" + clip.Name() + "': " + SDL_GetError());
        // The effect points at the stream, which is destroyed on return, so it has to go first.
        Mix().unregisterAllEffects(channel);
        return 0;
    }
    // Starting a channel sets it running even while the others are paused, so a voice begun during
    // a pause is paused on its own.
    if (_paused) {
        Mix().pause(channel);
    }
    const VoiceId voice = _nextVoice++;
    const auto index = static_cast<std::size_t>(channel);
    _channelVoices[index] = voice;
    _channelStreams[index] = std::move(stream);
    _channelClips[index] = ObjectRef<const AudioClip>(&clip);
    return voice;
}

void SdlAudioBackend::Release(int channel) {
    // Halting comes first: it removes the effect through which the device's thread reads the
    // stream destroyed below.
    Mix().haltChannel(channel);
    const auto index = static_cast<std::size_t>(channel);
    _channelVoices[index] = 0;
    _channelStreams[index].reset();
    _channelClips[index] = ObjectRef<const AudioClip>();
}

void SdlAudioBackend::Stop(VoiceId voice) {
    const int channel = FindChannel(voice);
    if (channel >= 0) {
        Release(channel);
    }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = FindChannel(voice);
    if (channel < 0 || Mix().playing(channel) == 0) {
        return false;
    }
    const auto& stream = _channelStreams[static_cast<std::size_t>(channel)];
    // A streaming channel goes on playing silence after its clip has ended, so the mixer's answer
    // alone is not enough.
    return !stream || !stream->IsOver();
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    const int channel = FindChannel(voice);
    if (channel >= 0) {
        Mix().volume(channel, ToMixVolume(volume));
    }
}

void SdlAudioBackend::SetPaused(bool paused) {
    // Remembered for Play, since pausing with -1 reaches just the channels that exist as playing
    // voices now.
    _paused = paused;
    if (paused) {
        Mix().pause(-1);
    } else {
        Mix().resume(-1);
    }
}

void SdlAudioBackend::Update() {
    for (std::size_t index = 0; index < _channelVoices.size(); ++index) {
        const int channel = static_cast<int>(index);
        const auto& stream = _channelStreams[index];
        // An ended stream is recognised by its own flag, as its channel never runs out. The
        // failure is read before Release destroys the stream that holds it.
        if (stream && stream->IsOver()) {
            if (std::optional<std::string> failure = stream->Failure()) {
                Log::Error("Audio: " + *failure + "; it stays silent");
            }
            Release(channel);
        } else if (_channelVoices[index] != 0 && (Mix().playing(channel) == 0 || !_channelClips[index])) {
            Release(channel);
        }
    }
    // Done after the loop, which has by then halted the voices of unloaded clips, so no channel is
    // left playing a chunk freed here.
    std::erase_if(_chunks, [](const auto& cached) { return !cached->clip; });
}

}  // namespace Platform
