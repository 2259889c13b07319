#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sdl_clip_stream.h"
#include "platform/audio/wav_decoder.h"

namespace {

const std::string MUSIC = std::string(PANTRYLAB_CONTENT_DIR) + "/sounds/music_loop.wav";
// The device's buffer: 1024 stereo frames of 16 bits, 23 ms of sound at 44.1 kHz.
constexpr std::size_t CALLBACK_BYTES = 1024 * 4;
constexpr double CALLBACK_MICROSECONDS = 1024.0 / 44100.0 * 1e6;

std::unique_ptr<Platform::AudioClip> LoadMusic(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Platform::AudioClip> clip = Platform::WavDecoder::Load(MUSIC, "music_loop.wav", error);
    if (clip == nullptr || clip->File() == nullptr) {
        state.SkipWithError(("the music does not stream: " + error).c_str());
    }
    return clip;
}

// What a streamed voice costs the device's thread per callback: the bundled music read from its file
// (one 4 KB block every eight callbacks; the pages are cached, as after its first pass) and converted
// from 22 kHz mono to the device's format. `worst_us` is the slowest callback seen, `budget_pct`
// the mean's share of the 23 ms a callback may take.
void BM_StreamedMusicCallback(benchmark::State& state) {
    const std::unique_ptr<Platform::AudioClip> clip = LoadMusic(state);
    if (clip == nullptr || clip->File() == nullptr) {
        return;
    }
    Platform::SdlClipStream stream(*clip, clip->SampleRate(),
                                   {.rate = 44100, .format = AUDIO_S16SYS, .channels = 2}, true);
    std::vector<std::uint8_t> out(CALLBACK_BYTES);
    double worst = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(stream.Read(out));
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
        total += took.count();
    }
    state.counters["worst_us"] = worst;
    state.counters["budget_pct"] =
        total / static_cast<double>(state.iterations()) / CALLBACK_MICROSECONDS * 100.0;
}
BENCHMARK(BM_StreamedMusicCallback);

// The same callback when its block must come from the disk: before each one the file's pages are
// dropped from the cache, so every read waits for the device (the kernel's read-ahead usually spares
// the real thing this).
void BM_StreamedMusicCallbackFromColdDisk(benchmark::State& state) {
    const std::unique_ptr<Platform::AudioClip> clip = LoadMusic(state);
    if (clip == nullptr || clip->File() == nullptr) {
        return;
    }
    const int file = ::open(MUSIC.c_str(), O_RDONLY);
    Platform::SdlClipStream stream(*clip, clip->SampleRate(),
                                   {.rate = 44100, .format = AUDIO_S16SYS, .channels = 2}, true);
    // Eight callbacks' worth is one block of the file, so each turn reads one block: the figure bounds
    // the one callback in eight that reads.
    std::vector<std::uint8_t> out(CALLBACK_BYTES * 8);
    double worst = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(stream.Read(out));
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
    }
    ::close(file);
    state.counters["worst_us"] = worst;
}
BENCHMARK(BM_StreamedMusicCallbackFromColdDisk)->Iterations(200);

}  // namespace
