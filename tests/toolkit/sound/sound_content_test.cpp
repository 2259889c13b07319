/*
 * Loads the bundled sound templates and clips through the resource store and plays them with the
 * real manager and a real pool. The fixture registers the audio and sound components so that the
 * templates can be built, and its helper delivers finished loads with a loop step. One test
 * follows an effect and a music track through the manager, the other takes interface players from
 * a pool keyed by template path.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_components.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "toolkit/pools/resources_pool_collection.h"
#include "toolkit/sound/sfx_manager.h"
#include "toolkit/sound/sound_components.h"
#include "toolkit/sound/sound_fixture.h"

namespace Game::Sound {
namespace {

using Platform::AudioClip;
using Platform::SceneObject;
using Testing::FRAME;

// The bundled sound setup: templates and clips from the content folder, read by the resource store.
struct SoundContentFixture : Testing::AudioSceneFixture {
    // Both registrations must come before a template is loaded, since the templates name their
    // components by registered type.
    SoundContentFixture() {
        Platform::RegisterAudioComponents(registry, audio, *mixer);
        RegisterSoundComponents(registry);
    }
    // Waits for the worker, then steps the loop so that the results reach their requests on the
    // main thread.
    void Deliver() {
        store.WaitForWorker();
        loop.Step(FRAME);
    }

    Platform::ComponentRegistry registry;
    Platform::TemplateLibrary templates{PANTRYLAB_CONTENT_DIR, registry};
    Platform::ResourceStore store{PANTRYLAB_CONTENT_DIR, loop.GetMainThreadQueue(), &templates};
};

TEST_F(SoundContentFixture, TheBundledSettingsPlayTheBundledClipsOnTheirGroups) {
    Platform::ResourceRequest<SceneObject> settingsFile =
        store.Load<SceneObject>("templates/sfx_settings.json");
    Platform::ResourceRequest<AudioClip> pop = store.Load<AudioClip>("sounds/drop_cell.wav");
    Platform::ResourceRequest<AudioClip> music = store.Load<AudioClip>("sounds/music_loop.wav");
    Deliver();
    ASSERT_NE(settingsFile.Asset(), nullptr);
    ASSERT_NE(pop.Asset(), nullptr);
    const SfxSettings* settings = settingsFile.Asset()->GetComponent<SfxSettings>();
    ASSERT_NE(settings, nullptr);

    Services::SoundVolumeService volumes(*mixer, preferences, loop.GetScheduler());
    SfxManager manager(*settings, volumes, scene, loop.GetScheduler());
    ASSERT_TRUE(manager.PlaySfxSound(pop.Asset(), Platform::Vector3{0.0f}, false, 1.0f, nullptr).has_value());
    const Platform::SceneObject* effects = scene.Find("SoundPlayers3D");
    // The last prewarmed player is handed out first, so the effect is on the last child, number
    // 10.
    const SoundPlayer* player = effects->ChildAt(effects->ChildCount() - 1).GetComponent<SoundPlayer>();
    EXPECT_EQ(player->GetSceneObject().Name(), "SfxPlayer_10");
    EXPECT_EQ(player->Source()->OutputGroup(), mixer->FindGroup("Sfx"));
    EXPECT_EQ(player->Source()->SpatialBlend(), 1.0f);
    EXPECT_TRUE(player->Source()->IsPlaying());

    int ended = 0;
    manager.PlayMusic(
        music.Asset(), [&] { ++ended; }, nullptr);
    EXPECT_EQ(manager.MusicPlayer()->OutputGroup(), mixer->FindGroup("Music"));
    EXPECT_FLOAT_EQ(manager.MusicPlayer()->Volume(), 0.35f);
    Seconds(0.2f);
    EXPECT_TRUE(player->InPool()) << "the pop is over";
    // Long enough for the music track to end. Exactly one notice also shows that the track did not
    // start over.
    Seconds(64.0f);
    EXPECT_EQ(ended, 1);

    // The manager goes first because it plays clips and uses settings that the store is about to
    // unload.
    manager.Dispose();
    store.Unload(*settingsFile.Asset());
    store.Unload(*pop.Asset());
    store.Unload(*music.Asset());
    EXPECT_EQ(store.LoadedCount(), 0U);
}

TEST_F(SoundContentFixture, SoundPlayersPoolFromTheirTemplatePath) {
    Platform::Transform& root = scene.CreateObject("Players").GetTransform();
    Tarnel::Pools::ResourcesPoolCollection<SoundPlayer> pools(store, scene);
    Tarnel::Pools::ComponentPool<SoundPlayer>& pool =
        pools.GetPool("templates/ui_sound_player.json", &root, 2, nullptr);
    std::unique_ptr<AudioClip> click = Platform::Testing::MakeToneClip("click", 0.05f);
    SoundPlayer* served = nullptr;
    // Asked for before the template has arrived, so the callback waits for the delivery below and
    // starts the sound from there.
    pool.GetObjectAsync([&](SoundPlayer* player) {
        served = player;
        player->Play(click.get(), false, 1.0f, nullptr);
    });
    Deliver();
    ASSERT_NE(served, nullptr);
    // Two players were prewarmed and the later one is served, which leaves one parked.
    EXPECT_EQ(served->GetSceneObject().Name(), "UiSoundPlayer_2");
    EXPECT_EQ(served->Source()->OutputGroup(), mixer->FindGroup("UI"));
    EXPECT_TRUE(served->Source()->IsPlaying());
    EXPECT_EQ(pool.ParkedCount(), 1U);
    // Outlasts the 0.05 s click, after which the player returns itself without a stopper or an
    // explicit call.
    Seconds(0.1f);
    EXPECT_EQ(pool.ParkedCount(), 2U) << "back once the click is over";
}

}  // namespace
}  // namespace Game::Sound
