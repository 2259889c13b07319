/*
 * Plays clips through the SDL backend and checks the result twice over: by the backend's own
 * counters on the dummy driver, and by the device's output captured in a file. SDL_AUDIODRIVER
 * picks the driver, so it has to be set before a backend is opened, and tests that change it put a
 * value back for the ones that follow. Voices run in the device's real time, which is why tests
 * sleep or poll. Voices that ended by themselves and chunks of destroyed clips are expected to be
 * gone after the next Update().
 */
#include "platform/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/sdl_clip_stream.h"
#include "platform/audio/wav_decoder.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

// The 2 s tone far outlasts the test, so the first voice can end here through Stop() alone. The
// second loops, so it can end through the loss of its clip alone.
TEST(SdlAudioBackendTest, PlaysAndStopsOnTheDummyDevice) {
    Testing::UseDummyAudioDriver();
    SdlAudioBackend backend;
    EXPECT_GT(backend.DeviceRate(), 0);
    std::unique_ptr<AudioClip> clip = Testing::MakeToneClip("tone", 2.0f);

    const VoiceId voice = backend.Play(*clip, VoiceStart{.loop = false, .pitch = 1.0f, .volume = 0.5f});
    ASSERT_NE(voice, 0U);
    EXPECT_TRUE(backend.IsPlaying(voice));
    backend.SetVolume(voice, 0.2f);
    backend.Stop(voice);
    EXPECT_FALSE(backend.IsPlaying(voice));

    // Each pitch is its own resampled chunk, freed once the clip is gone.
    const VoiceId faster = backend.Play(*clip, VoiceStart{.loop = true, .pitch = 2.0f, .volume = 0.5f});
    EXPECT_TRUE(backend.IsPlaying(faster));
    EXPECT_EQ(backend.CachedChunkCount(), 2U);
    clip.reset();
    backend.Update();
    EXPECT_EQ(backend.CachedChunkCount(), 0U);
    EXPECT_FALSE(backend.IsPlaying(faster));
}

// A converted chunk holds the clip at the device's rate and format and no more: long music must not
// keep a buffer many times its size.
TEST(SdlAudioBackendTest, AConvertedChunkIsTheSizeOfTheClipAtTheDevicesFormat) {
    Testing::UseDummyAudioDriver();
    SdlAudioBackend backend;
    const std::unique_ptr<AudioClip> clip = Testing::MakeToneClip("music", 4.0f, 22050);
    ASSERT_NE(backend.Play(*clip, VoiceStart{.loop = true, .pitch = 1.0f, .volume = 0.5f}), 0U);

    // Seconds times frames per second times two channels times two bytes: 705600 bytes at 44100
    // Hz. The 1% leeway covers rounding in the resampler, but not a buffer left at a multiple of
    // that size.
    const double expected = 4.0 * backend.DeviceRate() * 2 * sizeof(std::int16_t);
    EXPECT_NEAR(static_cast<double>(backend.CachedChunkBytes()), expected, expected * 0.01);
}

TEST(SdlAudioBackendTest, WithoutADeviceTheGameFallsBackToSilenceWithOneWarning) {
    Testing::UseDummyAudioDriver();
    // UseDummyAudioDriver() has made sure the variable exists; building a std::string from a null
    // getenv() result would be undefined behaviour.
    const std::string previous = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Clock clock;
    CaptureLogSink capture;
    std::unique_ptr<IAudioBackend> backend = OpenAudioBackend(clock, false);
    // Restored before the checks, since the last OpenAudioBackend() below needs a driver that
    // opens.
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);

    EXPECT_EQ(backend->Name(), "null");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("the game runs without sound", LogLevel::Warning));

    // With the first warning cleared, an empty log at the end shows that asking for the null
    // backend by the flag, unlike falling back to it, logs nothing.
    capture.Clear();
    EXPECT_EQ(OpenAudioBackend(clock, true)->Name(), "null");
    EXPECT_EQ(OpenAudioBackend(clock, false)->Name(), "sdl_mixer");
    EXPECT_TRUE(capture.Entries().empty());
}

// SDL's disk driver writes the device's output to a file, in real time.
class DiskAudioCapture {
public:
    // The initialisers run before the body, so the old driver is read before "disk" replaces it;
    // with none set, "dummy" is what gets restored. The process id keeps test processes running
    // side by side out of one another's file.
    DiskAudioCapture()
        : _path(std::filesystem::temp_directory_path() /
                ("pantrylab_disk_audio_" + std::to_string(::getpid()) + ".raw")),
          _previousDriver(std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy") {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", _path.c_str(), 1);
    }
    ~DiskAudioCapture() {
        setenv("SDL_AUDIODRIVER", _previousDriver.c_str(), 1);
        std::filesystem::remove(_path);
    }
    DiskAudioCapture(const DiskAudioCapture&) = delete;
    DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;

    std::size_t Size() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(_path, error);
        return error ? 0 : static_cast<std::size_t>(size);
    }
    std::vector<char> Bytes() const {
        std::ifstream in(_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path _path;
    std::string _previousDriver;
};

// Looks at the half-open range [from, to), with `to` cut to the bytes there are. An empty range,
// or one starting past the end, has no sound, so a check for silence proves something only where
// the range is known to hold bytes.
bool AnySound(const std::vector<char>& bytes, std::size_t from, std::size_t to) {
    to = std::min(to, bytes.size());
    return from < to &&
           std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(to), [](char byte) { return byte != 0; });
}

TEST(SdlAudioBackendTest, PausedVoicesAreSilentOnTheDeviceAndGoOnWhenResumed) {
    using namespace std::chrono_literals;
    DiskAudioCapture capture;
    std::size_t pausedFrom = 0;
    std::size_t pausedTo = 0;
    {
        // The inner scope closes the device before the file is read back, so the output is
        // complete.
        SdlAudioBackend backend;
        std::unique_ptr<AudioClip> clip = Testing::MakeToneClip("tone", 0.5f);
        // The 0.5 s tone has about 0.2 s left at the pause, so it loops to keep sounding through
        // the 0.3 s after the resume.
        const VoiceId voice = backend.Play(*clip, VoiceStart{.loop = true, .pitch = 1.0f, .volume = 1.0f});
        std::this_thread::sleep_for(300ms);
        backend.SetPaused(true);
        std::this_thread::sleep_for(200ms);  // what was mixed before the pause reaches the file
        pausedFrom = capture.Size();
        // A voice started while paused waits too.
        EXPECT_NE(backend.Play(*clip, VoiceStart{}), 0U);
        std::this_thread::sleep_for(400ms);
        pausedTo = capture.Size();
        EXPECT_TRUE(backend.IsPlaying(voice)) << "a held voice still counts as playing";
        backend.SetPaused(false);
        std::this_thread::sleep_for(300ms);
    }
    const std::vector<char> bytes = capture.Bytes();
    // If the file had not grown during the pause, the silence check would pass on an empty range.
    ASSERT_GT(pausedTo, pausedFrom);
    EXPECT_TRUE(AnySound(bytes, 0, pausedFrom));
    EXPECT_FALSE(AnySound(bytes, pausedFrom, pausedTo));
    // Skips the first 32 KiB after the resume, where silence mixed during the pause may still
    // arrive. At 44100 Hz in 16-bit stereo that is about 0.19 s, which leaves part of the last 0.3
    // s to be heard.
    EXPECT_TRUE(AnySound(bytes, pausedTo + 32 * 1024, bytes.size()));
}

// A short chirp written to a file and loaded as a streamed clip, as long music is.
struct StreamedChirp {
    explicit StreamedChirp(float seconds, Testing::WavSpec spec = {.bits = 16}) {
        file = Testing::MakeWav(
            spec,
            Testing::ChirpData(spec, static_cast<std::size_t>(seconds * static_cast<float>(spec.rate))));
        Testing::WriteBytes(Path(), file);
        std::string error;
        // The limit of 0.0 s makes Load() stream even a clip this short.
        clip = WavDecoder::Load(Path(), "music.wav", error, 0.0);
        EXPECT_NE(clip, nullptr) << error;
    }
    std::filesystem::path Path() const { return folder.Path() / "music.wav"; }

    Testing::TempDirectory folder;
    Testing::Bytes file;
    std::unique_ptr<AudioClip> clip;
};

// Polls until `done` holds, for at most a few seconds of the device's real time.
template <class Done>
bool WaitFor(Done done) {
    // The condition is tested before the deadline, so one that already holds returns at once. A
    // timeout gives false and leaves it to the caller to fail the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlAudioBackendTest, AStreamedClipKeepsNothingConvertedAndStopsRestartsAndEnds) {
    Testing::UseDummyAudioDriver();
    StreamedChirp chirp(0.2f);
    ASSERT_NE(chirp.clip->File(), nullptr);
    CaptureLogSink capture;
    SdlAudioBackend backend;

    const VoiceId looping =
        backend.Play(*chirp.clip, VoiceStart{.loop = true, .pitch = 1.0f, .volume = 0.5f});
    ASSERT_NE(looping, 0U);
    EXPECT_TRUE(backend.IsPlaying(looping));
    EXPECT_EQ(backend.StreamingVoiceCount(), 1U);
    EXPECT_EQ(backend.CachedChunkBytes(), 0U);
    backend.SetPaused(true);
    EXPECT_TRUE(backend.IsPlaying(looping)) << "a held voice still counts as playing";
    backend.SetPaused(false);
    backend.Stop(looping);
    EXPECT_FALSE(backend.IsPlaying(looping));
    EXPECT_EQ(backend.StreamingVoiceCount(), 0U);

    const VoiceId once = backend.Play(*chirp.clip, VoiceStart{.loop = false, .pitch = 1.5f, .volume = 0.5f});
    ASSERT_NE(once, 0U);
    EXPECT_TRUE(WaitFor([&] { return !backend.IsPlaying(once); })) << "a clip that does not loop ends";
    backend.Update();
    EXPECT_EQ(backend.StreamingVoiceCount(), 0U);

    // A clip unloaded while it plays ends its voice, as a decoded one does.
    const VoiceId orphan = backend.Play(*chirp.clip, VoiceStart{.loop = true, .pitch = 1.0f, .volume = 0.5f});
    chirp.clip.reset();
    backend.Update();
    EXPECT_FALSE(backend.IsPlaying(orphan));
    EXPECT_EQ(backend.StreamingVoiceCount(), 0U);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(SdlAudioBackendTest, AStreamedFileCutShortGoesSilentWithOneErrorNamingIt) {
    Testing::UseDummyAudioDriver();
    // In 8-bit mono a frame is one byte: 0.5 s is 11025 bytes of samples, and the cut leaves 7025,
    // about 0.32 s. The error expected below says 0.19 s, earlier than that, because it gives the
    // start of the block that could not be read in full.
    StreamedChirp chirp(0.5f, {.bits = 8});
    // Cut after loading, as a damaged disk or a half-copied file would; the second block is missing.
    std::filesystem::resize_file(chirp.Path(), chirp.file.size() - 4000);
    CaptureLogSink capture;
    SdlAudioBackend backend;

    const VoiceId voice = backend.Play(*chirp.clip, VoiceStart{.loop = true, .pitch = 1.0f, .volume = 0.5f});
    ASSERT_NE(voice, 0U);
    EXPECT_TRUE(WaitFor([&] { return !backend.IsPlaying(voice); })) << "the looping voice ends at the cut";
    // Updated twice, so that a failure reported again on a later call would raise the count above
    // one.
    backend.Update();
    backend.Update();
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        capture.Contains("Audio: 'music.wav' breaks off at 0.19 s: the file is cut short", LogLevel::Error));
    EXPECT_EQ(backend.StreamingVoiceCount(), 0U);
}

// The first byte at or after `from` that is not silence, or the end.
std::size_t FirstSound(const std::vector<char>& bytes, std::size_t from) {
    while (from < bytes.size() && bytes[from] == 0) {
        ++from;
    }
    return from;
}

// What the device plays of a streamed clip is its decoded twin's converted chunk, byte for byte through
// the loop's seam, and again from its first byte after a stop and a restart.
TEST(SdlAudioBackendTest, TheDevicePlaysAStreamedClipAsItsDecodedTwinWouldPlay) {
    using namespace std::chrono_literals;
    DiskAudioCapture capture;
    StreamedChirp chirp(0.15f);
    std::string error;
    const std::unique_ptr<AudioClip> decoded = WavDecoder::Decode(chirp.file, "twin.wav", error);
    ASSERT_NE(decoded, nullptr) << error;
    std::vector<std::uint8_t> chunk;
    {
        SdlAudioBackend backend;
        const DeviceFormat device{.rate = backend.DeviceRate(), .format = AUDIO_S16SYS, .channels = 2};
        chunk = SdlClipStream(*decoded, decoded->SampleRate(), device, false).ReadAll();
        // Pitch and volume of 1.0 leave the samples unscaled, which a byte-for-byte comparison
        // needs.
        const VoiceId voice =
            backend.Play(*chirp.clip, VoiceStart{.loop = true, .pitch = 1.0f, .volume = 1.0f});
        std::this_thread::sleep_for(500ms);
        backend.Stop(voice);
        std::this_thread::sleep_for(200ms);
        backend.Play(*chirp.clip, VoiceStart{.loop = false, .pitch = 1.0f, .volume = 1.0f});
        std::this_thread::sleep_for(400ms);
    }
    const std::vector<char> bytes = capture.Bytes();
    const std::vector<char> expected(chunk.begin(), chunk.end());
    // The converted clip may itself begin with zero bytes, which look like silence in the capture.
    // Lining up the first sound of both and stepping back by `lead` finds the clip's start: with a
    // lead of 2 and sound at byte 5000, it is 4998. The assertion keeps the unsigned subtraction
    // from wrapping.
    const std::size_t lead = FirstSound(expected, 0);
    const std::size_t first = FirstSound(bytes, 0);
    ASSERT_GE(first, lead);
    const std::size_t loops = expected.size() * 2;  // two passes, well before the stop
    ASSERT_GE(bytes.size(), first - lead + loops);
    for (std::size_t i = 0; i < loops; ++i) {
        ASSERT_EQ(bytes[first - lead + i], expected[i % expected.size()]) << "byte " << i << " of the loop";
    }
    // After the stop the device is silent; the restart plays the clip once, from its start.
    std::size_t gap = first - lead + loops;
    // The chirp can hold zero bytes too, so it takes a run of 8192 to count as the stop, and a
    // sound before that starts the count again. At 44100 Hz the run lasts about 46 ms, well within
    // the 200 ms wait.
    for (std::size_t silent = 0; gap < bytes.size() && silent < 8192; ++gap) {
        silent = bytes[gap] == 0 ? silent + 1 : 0;
    }
    const std::size_t again = FirstSound(bytes, gap) - lead;
    ASSERT_GE(bytes.size(), again + expected.size());
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), bytes.begin() + static_cast<std::ptrdiff_t>(again)));
    // Silence after one pass shows that the stopped voice's looping did not carry over to the
    // restart.
    EXPECT_FALSE(AnySound(bytes, again + expected.size(), bytes.size()));
}

}  // namespace
}  // namespace Platform
