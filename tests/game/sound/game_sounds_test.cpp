/*
 * Runs the game's music, ambience and effects against real content files and checks what is
 * playing on the audio backend. The fixture ticks the sounds from the frame loop, and each test
 * first starts them and steps frames until the clips have loaded. From there the tests follow
 * looping, the limit on repeated effects, and the release of clips on disposal.
 */
#include "game/sound/game_sounds.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_components.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "toolkit/sound/sound_components.h"
#include "toolkit/sound/sound_fixture.h"

namespace Game::Sound {
namespace {

// The run's sounds on the bundled content, loaded by the real resource store.
struct GameSoundsTest : Testing::AudioSceneFixture {
    GameSoundsTest() {
        Platform::RegisterAudioComponents(registry, audio, *mixer);
        RegisterSoundComponents(registry);
        tick = loop.Add(Platform::FramePhase::Update, [this](float) { sounds.Tick(); });
    }
    void StartAndLoad() {
        sounds.Start(scene);
        // Each round lets the worker finish and then steps a frame, so that work queued for the
        // main thread can run. The limit of 100 rounds makes a clip that never loads fail the
        // assertion below rather than hang.
        for (int i = 0; i < 100 && !sounds.IsLoaded(); ++i) {
            store.WaitForWorker();
            loop.Step(Testing::FRAME);
        }
        ASSERT_TRUE(sounds.IsLoaded());
    }

    // The order of these members matters: each is built from ones above it and destroyed before
    // them. The hook comes last, so it goes before the sounds its callback uses.
    Platform::ComponentRegistry registry;
    Platform::TemplateLibrary templates{PANTRYLAB_CONTENT_DIR, registry};
    Platform::ResourceStore store{PANTRYLAB_CONTENT_DIR, loop.GetMainThreadQueue(), &templates};
    GameSounds sounds{store, *mixer, preferences, loop.GetScheduler()};
    Platform::FrameHook tick;
};

TEST_F(GameSoundsTest, MusicAndAmbienceLoopOnTheirGroupsOnceTheClipsArrive) {
    StartAndLoad();
    ASSERT_NE(sounds.Manager(), nullptr);
    const Platform::AudioSource* music = sounds.Manager()->MusicPlayer();
    const Platform::AudioSource* ambience = sounds.Manager()->EnvironmentPlayer();
    EXPECT_EQ(music->Clip()->Name(), GameSounds::MUSIC_CLIP);
    EXPECT_EQ(music->OutputGroup(), mixer->FindGroup("Music"));
    EXPECT_EQ(ambience->Clip()->Name(), GameSounds::AMBIENCE_CLIP);
    EXPECT_EQ(ambience->OutputGroup(), mixer->FindGroup("Ambience"));
    Seconds(70.0f);  // past the end of the music clip: it goes on, sample for sample
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(ambience->IsPlaying());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
}

TEST_F(GameSoundsTest, EveryEffectHasItsOwnClipAndABurstOfOneSoundsOnce) {
    StartAndLoad();
    for (std::size_t i = 0; i < GAME_SOUND_COUNT; ++i) {
        const auto sound = static_cast<GameSound>(i);
        SCOPED_TRACE(std::string(GameSounds::ClipPath(sound)));
        EXPECT_TRUE(store.IsLoaded(GameSounds::ClipPath(sound)));
        // Comparing with the earlier effects only is enough to cover each pair once.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(GameSounds::ClipPath(sound), GameSounds::ClipPath(static_cast<GameSound>(j)));
        }
    }
    // Music and ambience are already playing, so effects are counted on top of this number.
    const std::size_t before = backend->PlayingCount();
    EXPECT_TRUE(sounds.Play(GameSound::DropOnCell).has_value());
    EXPECT_FALSE(sounds.Play(GameSound::DropOnCell).has_value()) << "a second drop in the same frame";
    EXPECT_TRUE(sounds.Play(GameSound::Landing).has_value());
    // Two more, not three: the refused second drop started nothing.
    EXPECT_EQ(backend->PlayingCount(), before + 2);
    Seconds(0.1f);
    EXPECT_TRUE(sounds.Play(GameSound::DropOnCell).has_value());

    std::optional<SoundStopper> sizzle = sounds.Play(GameSound::CookingLoop, true);
    ASSERT_TRUE(sizzle.has_value());
    Seconds(3.0f);
    EXPECT_EQ(backend->PlayingCount(), before + 1) << "only the loop is left of the effects";
    // With a fade of zero the loop must be gone at once, as no frame is stepped before the count.
    sizzle->Stop(0.0f);
    EXPECT_EQ(backend->PlayingCount(), before);
}

TEST_F(GameSoundsTest, DisposeSilencesEverythingAndHandsTheClipsBack) {
    StartAndLoad();
    sounds.Play(GameSound::LevelComplete);
    sounds.Dispose();
    // A second Dispose must be harmless.
    sounds.Dispose();
    loop.Step(Testing::FRAME);
    EXPECT_EQ(backend->PlayingCount(), 0u);
    EXPECT_EQ(store.LoadedCount(), 0u);
    EXPECT_FALSE(sounds.Play(GameSound::Success).has_value());
}

}  // namespace
}  // namespace Game::Sound
