#include "platform/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace Platform
