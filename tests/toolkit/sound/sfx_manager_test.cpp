/*
 * Runs the sound manager against a test audio backend and steps the frame loop to let time pass.
 * The fixture builds the player templates, settings and volume service the manager needs, and
 * hooks its tick into the loop's update phase. Tests start sounds through the manager, then read
 * the pooled players directly from the scene under their two root objects. Effects go through a
 * repeat guard and hand back a stopper, while music and ambience each use one fixed source.
 */
#include "toolkit/sound/sfx_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/sound/sound_fixture.h"
#include "toolkit/spatial/transform_placeable_wrapper.h"

namespace Game::Sound {
namespace {

using Platform::AudioClip;
using Platform::LogLevel;
using Platform::Vector3;
using Platform::Testing::MakeToneClip;
using Testing::FRAME;

struct SfxFixture : Testing::AudioSceneFixture {
    // Lists players in child order. Children without the component are skipped, which leaves out
    // the music and ambience sources under the 2D root. A missing root gives an empty list.
    std::vector<SoundPlayer*> Players(const char* rootName) const {
        std::vector<SoundPlayer*> players;
        const Platform::SceneObject* root = scene.Find(rootName);
        for (std::size_t i = 0; root != nullptr && i < root->ChildCount(); ++i) {
            if (auto* player = root->ChildAt(i).GetComponent<SoundPlayer>()) {
                players.push_back(player);
            }
        }
        return players;
    }
    int Sounding(const char* rootName) const {
        int count = 0;
        for (SoundPlayer* player : Players(rootName)) {
            // Both conditions are needed: a player counts only while it is handed out and its
            // source is really playing.
            count += !player->InPool() && player->Source()->IsPlaying() ? 1 : 0;
        }
        return count;
    }
    int Parked(const char* rootName) const {
        int count = 0;
        for (SoundPlayer* player : Players(rootName)) {
            count += player->InPool() ? 1 : 0;
        }
        return count;
    }
    // Empty when the manager refuses the sound. Otherwise the stopper controls this one playback.
    std::optional<SoundStopper> PlayEffect(const AudioClip& clip, bool loop = false) {
        return manager.PlaySfxSound(&clip, Vector3{1.0f, 0.0f, 2.0f}, loop, 1.0f, nullptr);
    }

    Testing::SoundTemplates templates{audio, *mixer};
    SfxSettings settings{templates.music.GetComponent<Platform::AudioSource>(),
                         templates.environment.GetComponent<Platform::AudioSource>(),
                         templates.sfxPlayer.GetComponent<SoundPlayer>(),
                         templates.uiPlayer.GetComponent<SoundPlayer>()};
    Services::SoundVolumeService volumes{*mixer, preferences, loop.GetScheduler()};
    // Refers to the members above, so it has to be declared after the settings, volumes and mixer
    // setup.
    SfxManager manager{settings, volumes, scene, loop.GetScheduler()};
    // The callback uses the manager, so the hook is declared after it and is destroyed before it.
    Platform::FrameHook tick = loop.Add(Platform::FramePhase::Update, [this](float) { manager.Tick(); });
    std::unique_ptr<AudioClip> pop = MakeToneClip("pop", 0.12f);
    std::unique_ptr<AudioClip> ding = MakeToneClip("ding", 0.9f);
    std::unique_ptr<AudioClip> sizzle = MakeToneClip("sizzle", 1.0f);
};

TEST_F(SfxFixture, BuildsFlatMusicAndAmbiencePlayersAndPrewarmedPools) {
    std::vector<std::string> names;
    for (SoundPlayer* player : Players("SoundPlayers3D")) {
        names.push_back(player->GetSceneObject().Name());
    }
    ASSERT_EQ(names.size(), 10U);
    EXPECT_EQ(names.front(), "SfxPlayer_1");
    EXPECT_EQ(names.back(), "SfxPlayer_10");
    EXPECT_EQ(Parked("SoundPlayers3D"), 10);
    EXPECT_EQ(Parked("SoundPlayers2D"), 5);
    // These two sources share the 2D root with the interface players but are not pooled. Zero
    // spatial blend makes them sound the same from any position.
    for (Platform::AudioSource* source : {manager.MusicPlayer(), manager.EnvironmentPlayer()}) {
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetSceneObject().Parent(), scene.Find("SoundPlayers2D"));
        EXPECT_FALSE(source->Loop());
        EXPECT_EQ(source->SpatialBlend(), 0.0f);
    }
}

TEST_F(SfxFixture, TheSameClipStartsOnceWithinTheRepeatGuard) {
    struct Case {
        float gap;
        int sounds;
    };
    // A repeat after 0.05 s or in the same frame is refused, and one after 0.1 s is accepted, so
    // the guard ends at or before 0.1 s.
    for (const Case& c : {Case{0.05f, 1}, Case{0.1f, 2}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.gap);
        // A new clip for each case keeps the guard of the previous case from affecting it.
        std::unique_ptr<AudioClip> clip = MakeToneClip("tick", 0.5f);
        const int before = Sounding("SoundPlayers3D");
        EXPECT_TRUE(PlayEffect(*clip).has_value());
        Seconds(c.gap);
        EXPECT_EQ(PlayEffect(*clip).has_value(), c.sounds == 2);
        EXPECT_EQ(Sounding("SoundPlayers3D") - before, c.sounds);
        // Outlasts the 0.5 s clip, so the next case starts with no sound left over.
        Seconds(1.0f);
    }
    EXPECT_TRUE(PlayEffect(*pop).has_value());
    // The guard is kept per clip, so a different one may start in the same frame.
    EXPECT_TRUE(PlayEffect(*ding).has_value()) << "other clips are not held back";
    EXPECT_EQ(Sounding("SoundPlayers3D"), 2);
    EXPECT_TRUE(capture.Entries().empty()) << "a refused repeat logs nothing";
}

TEST_F(SfxFixture, ALoopingEffectPlaysUntilItsStopperEndsItAtOnce) {
    using StopWith = void (*)(const SoundStopper&);
    const StopWith stops[] = {[](const SoundStopper& stopper) { stopper.Stop(0.0f); },
                              [](const SoundStopper& stopper) { SoundStopper(stopper).Dispose(); }};
    for (StopWith stop : stops) {
        std::optional<SoundStopper> stopper = PlayEffect(*sizzle, true);
        ASSERT_TRUE(stopper.has_value());
        // Three times the length of the clip, so a sound that did not loop would have ended.
        Seconds(3.0f);
        EXPECT_EQ(Sounding("SoundPlayers3D"), 1);
        stop(*stopper);
        EXPECT_EQ(Sounding("SoundPlayers3D"), 0);
        EXPECT_EQ(Parked("SoundPlayers3D"), 10) << "the player is back in its pool at once";
        EXPECT_EQ(backend->PlayingCount(), 0U);
    }
}

TEST_F(SfxFixture, AStaleStopperDoesNotStopTheNextSoundOfItsPlayer) {
    std::optional<SoundStopper> old = PlayEffect(*pop);
    ASSERT_TRUE(old.has_value());
    // The pool serves the last parked player first, so the first effect lands on the last child.
    SoundPlayer* player = Players("SoundPlayers3D").back();
    ASSERT_FALSE(player->InPool());
    Seconds(0.3f);
    EXPECT_TRUE(player->InPool()) << "the clip ended";

    std::optional<SoundStopper> current = PlayEffect(*ding);
    ASSERT_TRUE(current.has_value());
    EXPECT_FALSE(player->InPool()) << "the last parked player is reused";
    // The stopper belongs to a playback that has ended. Its player now carries another sound,
    // which neither call may cut off.
    old->Stop(0.0f);
    old->Dispose();
    EXPECT_TRUE(player->Source()->IsPlaying());
    current->Stop(0.0f);
    EXPECT_FALSE(player->Source()->IsPlaying());
}

TEST_F(SfxFixture, AFadeLowersTheVolumeAndParksThePlayerWhenItEnds) {
    std::optional<SoundStopper> stopper = PlayEffect(*sizzle, true);
    SoundPlayer* player = Players("SoundPlayers3D").back();
    stopper->Stop(0.5f);
    Seconds(0.25f);
    // Half of a 0.5 s fade brings 0.8 down to 0.4. The tolerance is the volume lost in one frame,
    // plus a little for rounding.
    EXPECT_NEAR(player->Source()->Volume(), 0.8f * 0.5f, 0.8f * FRAME / 0.5f + 1e-4f);
    EXPECT_FALSE(player->InPool());
    // The extra frame carries the fade past its end even if time adds up slightly short.
    Seconds(0.25f + FRAME);
    EXPECT_TRUE(player->InPool());
    EXPECT_FALSE(player->Source()->IsPlaying());

    // The faded player was parked last, so it is the one reused, and it must not start at the
    // faded volume.
    PlayEffect(*ding);
    EXPECT_FALSE(player->InPool());
    EXPECT_FLOAT_EQ(player->Source()->Volume(), 0.8f) << "the normal volume is back";
}

TEST_F(SfxFixture, AnEffectFollowsItsTargetAndKeepsTheLastPlaceWhenTheTargetGoes) {
    Platform::Transform& pan = scene.CreateObject("Pan").GetTransform();
    pan.SetPosition(Vector3{3.0f, 0.0f, 0.0f});
    std::optional<SoundStopper> stopper = manager.PlaySfxSound(
        sizzle.get(), Vector3{0.0f}, true, std::make_unique<TransformPlaceableWrapper>(&pan), 1.0f, nullptr);
    SoundPlayer* player = Players("SoundPlayers3D").back();
    // The given position applies until the next tick, although the target already stands at (3, 0,
    // 0).
    EXPECT_EQ(player->GetTransform().Position(), Vector3{0.0f}) << "placed first";
    pan.SetPosition(Vector3{4.0f, 1.0f, 0.0f});
    loop.Step(FRAME);
    EXPECT_EQ(player->GetTransform().Position(), Vector3(4.0f, 1.0f, 0.0f));
    // The wrapper's target goes away while the sound still loops. The player must stay at (4, 1,
    // 0) and not jump back to where it began.
    pan.GetSceneObject().Destroy();
    Seconds(0.1f);
    EXPECT_EQ(player->GetTransform().Position(), Vector3(4.0f, 1.0f, 0.0f));
    stopper->Dispose();
}

TEST_F(SfxFixture, EffectsPlayOnTheirInfosGroupOrTheTemplatesAndNullIsRefused) {
    // Stands for a mixer other than the manager's own. Its group is only matched by name, and the
    // sound plays on the group of that name in our mixer.
    Platform::AudioMixer imported("Imported");
    Common::ToolsExtensions::AudioFxInfo info(&imported.AddGroup("UI"), {ding.get()});
    ASSERT_TRUE(info.HasClips());
    ASSERT_EQ(info.GetClip(), ding.get());
    ASSERT_TRUE(manager.PlaySfxSound(info.GetClip(), Vector3{0.0f}, false, 1.0f, &info).has_value());
    SoundPlayer* player = Players("SoundPlayers3D").back();
    EXPECT_EQ(player->Source()->OutputGroup(), mixer->FindGroup("UI")) << "moved to our mixer's group";
    // Ending the sound and stepping once parks the player again, so the next effect reuses the
    // same last child.
    player->Source()->Stop();
    loop.Step(FRAME);

    PlayEffect(*pop);
    // Without an info the group comes from the player template, so the earlier UI group must not
    // stick to the reused player.
    EXPECT_EQ(Players("SoundPlayers3D").back()->Source()->OutputGroup(), mixer->FindGroup("Sfx"));

    EXPECT_FALSE(manager.PlaySfxSound(nullptr, Vector3{0.0f}, false, 1.0f, &info).has_value());
    EXPECT_TRUE(capture.Contains("Trying to play null sound", LogLevel::Warning));
}

TEST_F(SfxFixture, MusicCallsBackAtTheEndOfItsTrackUnlessReplacedOrCleared) {
    std::unique_ptr<AudioClip> track = MakeToneClip("track", 2.0f);
    std::vector<std::string> ended;
    manager.PlayMusic(
        track.get(), [&] { ended.push_back("first"); }, mixer->FindGroup("Music"));
    EXPECT_TRUE(manager.MusicPlayer()->IsPlaying());
    Seconds(1.0f);
    // Replaces the track halfway, so its 2 s start again and the first callback must never run.
    manager.PlayMusic(
        track.get(), [&] { ended.push_back("second"); }, nullptr);
    // One frame short of the new end. The first track would have ended well before this, so an
    // empty list proves its notice was cancelled.
    Seconds(2.0f - FRAME);
    EXPECT_TRUE(ended.empty());
    Seconds(2 * FRAME);
    EXPECT_EQ(ended, std::vector<std::string>{"second"}) << "replacing the track cancels the first notice";
    EXPECT_FALSE(manager.MusicPlayer()->IsPlaying()) << "music does not loop on its own";

    manager.PlayMusic(
        track.get(), [&] { ended.push_back("cleared"); }, nullptr);
    // Clearing also drops the pending notice, so waiting past the track's length adds no entry.
    manager.ClearMusic();
    Seconds(3.0f);
    EXPECT_EQ(ended.size(), 1U);
    EXPECT_EQ(manager.MusicPlayer()->Clip(), nullptr);
}

TEST_F(SfxFixture, EnvironmentLoopsUntilClearedAndUiSoundsAreNotGuarded) {
    manager.PlayEnvironment(sizzle.get(), mixer->FindGroup("Ambience"));
    // Well past the 1 s clip, so ambience loops by itself, unlike music.
    Seconds(2.5f);
    EXPECT_TRUE(manager.EnvironmentPlayer()->IsPlaying());
    manager.ClearEnvironment();
    EXPECT_FALSE(manager.EnvironmentPlayer()->IsPlaying());
    EXPECT_EQ(manager.EnvironmentPlayer()->Clip(), nullptr);

    // Two requests for one clip in the same frame both sound, each on its own pooled player.
    manager.PlayUiSound(pop.get(), false);
    manager.PlayUiSound(pop.get(), false);
    EXPECT_EQ(Sounding("SoundPlayers2D"), 2);
    Seconds(0.2f);
    EXPECT_EQ(Sounding("SoundPlayers2D"), 0);
    EXPECT_EQ(Parked("SoundPlayers2D"), 5);
}

TEST_F(SfxFixture, WithoutTemplatesOrAfterDisposeNothingPlaysAndNothingBreaks) {
    // Settings without templates leave the manager without players. Each kind of request is then
    // refused, and missing templates and music are reported as warnings.
    SfxSettings empty;
    SfxManager bare(empty, volumes, scene, loop.GetScheduler());
    EXPECT_TRUE(capture.Contains("SfxManager: no effect sound player template", LogLevel::Warning));
    bare.PlayMusic(pop.get(), nullptr, nullptr);
    EXPECT_TRUE(capture.Contains("playing clip canceled _musicPlayer == null", LogLevel::Warning));
    bare.PlayEnvironment(pop.get(), nullptr);
    EXPECT_FALSE(bare.PlaySfxSound(pop.get(), Vector3{0.0f}, false, 1.0f, nullptr).has_value());
    bare.PlayUiSound(pop.get(), false);

    // Requests made after disposal are refused like this too, and nothing remains playing in the
    // backend.
    manager.Dispose();
    EXPECT_FALSE(PlayEffect(*pop).has_value());
    EXPECT_EQ(backend->PlayingCount(), 0U);
}

}  // namespace
}  // namespace Game::Sound
