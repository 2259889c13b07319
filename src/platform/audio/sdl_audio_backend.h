#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer_library.h"
#include "platform/audio/sdl_clip_stream.h"
#include "platform/scene/object_ref.h"

namespace Platform {

// Plays voices through SDL_mixer channels on the default output device. SDL_mixer has no pitch
// control, so each decoded clip is resampled once per pitch (in steps of 1%) into the device's format
// and kept until the clip goes away. A streamed clip keeps nothing: its channel plays silence that
// a channel effect replaces with the clip, read from its file and converted as the device mixes, so
// volume, pause and halting work on it as on any channel. One instance per process.
class SdlAudioBackend final : public IAudioBackend {
public:
    static constexpr int DEFAULT_CHANNELS = 32;

    // Opens the default device with `channels` mixing channels; throws std::runtime_error naming
    // SDL's reason when there is no device to open.
    explicit SdlAudioBackend(int channels = DEFAULT_CHANNELS);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl_mixer"; }
    VoiceId Play(const AudioClip& clip, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void Update() override;
    void SetPaused(bool paused) override;

    // The device's sample rate and SDL's driver name ("pulseaudio", "dummy", ...).
    int DeviceRate() const;
    const char* Driver() const;
    // Sample frames the device has mixed since the backend opened it: the position in its output
    // stream (any thread).
    std::uint64_t MixedFrames() const { return _mixedFrames.load(); }
    // Clip and pitch pairs converted so far and still kept.
    std::size_t CachedChunkCount() const { return _chunks.size(); }
    // Bytes of converted samples those chunks hold.
    std::size_t CachedChunkBytes() const;
    // Voices streaming their clip from its file now.
    std::size_t StreamingVoiceCount() const;

private:
    // The audio subsystem and the open device, for as long as it lives.
    class Device {
    public:
        Device();
        ~Device();
        Device(const Device&) = delete;
        Device& operator=(const Device&) = delete;

        DeviceFormat format;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const noexcept { MixerLibrary::Opened().freeChunk(chunk); }
    };
    // Freeing the chunk halts the channels that play it, so it goes before its samples.
    struct CachedChunk {
        ObjectRef<const AudioClip> clip;
        int sourceRate = 0;
        std::vector<std::uint8_t> pcm;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };

    // The decoded clip converted for `sourceRate`, or a stream of the streamed clip; nullptr after
    // logging why not.
    Mix_Chunk* ChunkFor(const AudioClip& clip, int sourceRate);
    std::unique_ptr<SdlClipStream> StreamFor(const AudioClip& clip, int sourceRate, bool loop) const;
    int FindChannel(VoiceId voice) const;
    int FreeChannel() const;
    // Halts the channel and forgets its voice and stream.
    void Release(int channel);

    static void CountMixed(void* backend, Uint8* stream, int bytes);
    static void FillFromStream(int channel, void* samples, int bytes, void* stream);

    std::unique_ptr<Device> _device;
    std::atomic<std::uint64_t> _mixedFrames{0};
    std::vector<std::unique_ptr<CachedChunk>> _chunks;
    // What a streaming channel plays under its effect: one device buffer of silence, looped.
    std::vector<std::uint8_t> _silence;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> _silenceChunk;
    std::vector<VoiceId> _channelVoices;
    // By channel: the stream of a streamed clip's voice, and the clip (the voice ends when it goes).
    std::vector<std::unique_ptr<SdlClipStream>> _channelStreams;
    std::vector<ObjectRef<const AudioClip>> _channelClips;
    VoiceId _nextVoice = 1;
    bool _paused = false;
};

}  // namespace Platform
