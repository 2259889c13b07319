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
#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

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

    const double expected = 4.0 * backend.DeviceRate() * 2 * sizeof(std::int16_t);
    EXPECT_NEAR(static_cast<double>(backend.CachedChunkBytes()), expected, expected * 0.01);
}

TEST(SdlAudioBackendTest, WithoutADeviceTheGameFallsBackToSilenceWithOneWarning) {
    Testing::UseDummyAudioDriver();
    const std::string previous = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Clock clock;
    CaptureLogSink capture;
    std::unique_ptr<IAudioBackend> backend = OpenAudioBackend(clock, false);
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);

    EXPECT_EQ(backend->Name(), "null");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("the game runs without sound", LogLevel::Warning));

    capture.Clear();
    EXPECT_EQ(OpenAudioBackend(clock, true)->Name(), "null");
    EXPECT_EQ(OpenAudioBackend(clock, false)->Name(), "sdl_mixer");
    EXPECT_TRUE(capture.Entries().empty());
}

// SDL's disk driver writes the device's output to a file, in real time.
class DiskAudioCapture {
public:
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
        SdlAudioBackend backend;
        std::unique_ptr<AudioClip> clip = Testing::MakeToneClip("tone", 0.5f);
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
    ASSERT_GT(pausedTo, pausedFrom);
    EXPECT_TRUE(AnySound(bytes, 0, pausedFrom));
    EXPECT_FALSE(AnySound(bytes, pausedFrom, pausedTo));
    EXPECT_TRUE(AnySound(bytes, pausedTo + 32 * 1024, bytes.size()));
}

}  // namespace
}  // namespace Platform
