/*
 * Sound sources are played against a backend that makes no sound but keeps track of its voices and
 * their volumes. The fixture owns the frame loop, the audio system, a mixer, a scene and one clip.
 * A test sets up a source, calls Play, steps frames and reads the result from the source or from
 * the backend. A source reports its effective volume at once, while the backend is read after a
 * frame has passed the levels on.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/audio/audio_system.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

using Testing::FRAME;
using Testing::MakeToneClip;

struct AudioSourceFixture : ::testing::Test {
    FrameLoop loop;
    NullAudioBackend* backend = nullptr;
    // The function runs on the spot and keeps a plain pointer to the backend before the audio
    // system takes ownership. The pointer member has to be declared above this one, or its own
    // initializer would set it back to null afterwards.
    AudioSystem audio{loop, [this] {
                          auto made = std::make_unique<NullAudioBackend>(loop.GetClock());
                          backend = made.get();
                          return made;
                      }()};
    std::unique_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
    SceneManager scenes;
    Scene& scene = scenes.CreateScene("Test");
    // Sources are given a plain pointer while the fixture owns the clip, so a test can unload it
    // by resetting this member.
    std::unique_ptr<AudioClip> clip = MakeToneClip("tone", 0.5f);

    AudioSource& MakeSource(const char* name = "Speaker") {
        return scene.CreateObject(name).AddComponent<AudioSource>(&audio);
    }
    void Seconds(float seconds) {
        // Rounding guards the frame count against float error: a quotient of 2.9999 would be cut
        // to 2 without it.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds / FRAME)); ++frame) {
            loop.Step(FRAME);
        }
    }
};

TEST_F(AudioSourceFixture, PlaysForTheClipLengthDividedByThePitch) {
    struct Case {
        float pitch;
        float secondsPlaying;
    };
    // The 0.5 s clip lasts 0.5 / 2 = 0.25 s at double pitch and 0.5 / 0.5 = 1 s at half pitch.
    for (const Case& c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}, Case{0.5f, 1.0f}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = MakeSource();
        source.SetClip(clip.get());
        source.SetPitch(c.pitch);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        // The end is bracketed and not hit exactly: the source must still play two frames before
        // it and be done one frame after it, since 3 - 2 = 1. That leaves room for rounding to
        // whole frames.
        Seconds(c.secondsPlaying - 2 * FRAME);
        EXPECT_TRUE(source.IsPlaying());
        Seconds(3 * FRAME);
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioSourceFixture, LoopPlaysUntilStoppedAndDisablingStops) {
    AudioSource& source = MakeSource();
    source.SetClip(clip.get());
    source.SetLoop(true);
    source.Play();
    // Three seconds are six lengths of the clip, so a source that did not loop would have ended
    // long before.
    Seconds(3.0f);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // Playing again first makes sure there is a voice to stop. The backend count then shows that
    // the voice itself has ended, not just the state of the source.
    source.Play();
    source.GetSceneObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend->PlayingCount(), 0U);
}

TEST_F(AudioSourceFixture, SwitchingTheBackendStopsItsVoicesAndKeepsAPauseInForce) {
    AudioSource& source = MakeSource();
    source.SetClip(clip.get());
    source.SetLoop(true);
    source.Play();
    // The pause is set on the audio system before the switch, so the new backend has to be told
    // about it.
    audio.SetPaused(true);
    auto next = std::make_unique<NullAudioBackend>(loop.GetClock());
    // The reference is taken before the move empties the pointer; the backend itself lives on
    // inside the audio system.
    NullAudioBackend& device = *next;
    audio.SwitchBackend(std::move(next));

    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(device.IsPaused());
    // Playback is not carried over, so the source has to be started again. It gets a voice on the
    // new backend even while that is paused.
    source.Play();
    EXPECT_EQ(device.PlayingCount(), 1u);
    EXPECT_THROW(audio.SwitchBackend(nullptr), std::invalid_argument);
}

TEST_F(AudioSourceFixture, GroupParameterSetsTheEffectiveVolumeOfEverySourceRoutedThere) {
    AudioSource& first = MakeSource("First");
    AudioSource& second = MakeSource("Second");
    AudioSource& music = MakeSource("Music");
    std::vector<VoiceId> voices;
    // Playing in this order fixes the voice numbers read from the backend below: 1 for first, 2
    // for second and 3 for music.
    for (AudioSource* source : {&first, &second, &music}) {
        source->SetClip(clip.get());
        source->SetLoop(true);
        source->SetOutputGroup(mixer->FindGroup(source == &music ? "Music" : "Sfx"));
        source->Play();
    }
    // Both changes come after Play, so they have to reach voices that are already running.
    first.SetVolume(0.5f);
    mixer->SetFloat("SfxVolume", -20.0f);
    loop.Step(FRAME);

    // The source's own volume and the group gain multiply: 0.5 * 0.1 = 0.05. Music is routed to
    // another group and keeps its level.
    EXPECT_NEAR(first.EffectiveVolume(), 0.05f, 1e-6f);
    EXPECT_NEAR(second.EffectiveVolume(), 0.1f, 1e-6f);
    EXPECT_NEAR(music.EffectiveVolume(), 1.0f, 1e-6f);
    // The backend hears the same levels once the frame has run.
    EXPECT_NEAR(*backend->VolumeOf(1), 0.05f, 1e-6f);
    EXPECT_NEAR(*backend->VolumeOf(2), 0.1f, 1e-6f);
    EXPECT_NEAR(*backend->VolumeOf(3), 1.0f, 1e-6f);

    mixer->SetFloat("SfxVolume", AudioMixer::MIN_DB);
    loop.Step(FRAME);
    // The lowest level means a gain of exactly zero, so no tolerance is needed.
    EXPECT_EQ(*backend->VolumeOf(2), 0.0f);
}

TEST_F(AudioSourceFixture, SpatialBlendFadesWithDistanceToTheListener) {
    Transform& listener = scene.CreateObject("Camera").GetTransform();
    listener.SetPosition(Vector3{0.0f, 0.0f, -10.0f});
    audio.SetListener(&listener);
    AudioSource& source = MakeSource();
    source.GetTransform().SetPosition(Vector3{0.0f, 0.0f, -6.0f});  // 4 units away
    struct Case {
        float blend;
        float volume;
    };
    // At 4 units a full blend leaves 1 / 4 = 0.25 of the volume. Half a blend lies midway between
    // that and the unchanged level: (1 + 0.25) / 2 = 0.625.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{1.0f, 0.25f}, Case{0.5f, 0.625f}}) {
        source.SetSpatialBlend(c.blend);
        EXPECT_NEAR(source.EffectiveVolume(), c.volume, 1e-6f) << c.blend;
    }
    // The audio system still has this transform as its listener when it is destroyed and must not
    // go on reading from it.
    listener.GetSceneObject().Destroy();
    scenes.EndOfFrame();
    EXPECT_EQ(audio.ListenerPosition(), Vector3{0.0f})
        << "a destroyed listener leaves the ears at the origin";
}

TEST_F(AudioSourceFixture, CopiesTakeTheSettingsNotThePlayback) {
    AudioSource& original = MakeSource();
    original.SetClip(clip.get());
    original.SetLoop(true);
    original.SetPitch(1.5f);
    original.SetVolume(0.3f);
    original.SetSpatialBlend(0.7f);
    original.SetOutputGroup(mixer->FindGroup("Ambience"));
    original.Play();

    // Instantiate takes the component and returns its counterpart on the new object. The clip, the
    // mixer group and the audio system stay shared with the original. Since the original is
    // playing, the check below can tell that playback was not copied.
    AudioSource& copy = SceneObject::Instantiate(original, scene.CreateObject("Holder"));
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.Clip(), clip.get());
    EXPECT_TRUE(copy.Loop());
    EXPECT_FLOAT_EQ(copy.Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(copy.Volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy.SpatialBlend(), 0.7f);
    EXPECT_EQ(copy.OutputGroup(), mixer->FindGroup("Ambience"));
    EXPECT_EQ(copy.System(), &audio);
    EXPECT_TRUE(original.IsPlaying());
}

TEST_F(AudioSourceFixture, BadUseIsReported) {
    CaptureLogSink capture;
    AudioSource& source = MakeSource();
    // A missing clip and an inactive object are met with a warning and no playback, not with an
    // exception.
    source.Play();
    EXPECT_TRUE(capture.Contains("AudioSource: Speaker has no clip to play", LogLevel::Warning));

    source.SetClip(clip.get());
    source.GetSceneObject().SetActive(false);
    source.Play();
    EXPECT_TRUE(capture.Contains("is inactive and cannot play 'tone'", LogLevel::Warning));
    EXPECT_FALSE(source.IsPlaying());

    // NaN is refused with an exception, while a pitch that is merely too high is clamped to the
    // limit.
    EXPECT_THROW(source.SetPitch(std::nanf("")), std::invalid_argument);
    source.SetPitch(100.0f);
    EXPECT_EQ(source.Pitch(), VoiceStart::MAX_PITCH);

    // This source is made without an audio system. It gets a clip first, so the exception comes
    // from the missing system and not from the missing clip.
    AudioSource& silent = scene.CreateObject("Template").AddComponent<AudioSource>();
    silent.SetClip(clip.get());
    EXPECT_THROW(silent.Play(), std::logic_error);
}

TEST_F(AudioSourceFixture, AnUnloadedClipEndsItsPlayback) {
    AudioSource& source = MakeSource();
    source.SetClip(clip.get());
    source.SetLoop(true);
    source.Play();
    // The clip goes away while a looping voice still uses it. The source must notice at once,
    // before a frame has run, or it would hand out a pointer to a destroyed clip.
    clip.reset();
    EXPECT_EQ(source.Clip(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    // The audio system's own count of playing sources is checked after a frame has run.
    loop.Step(FRAME);
    EXPECT_EQ(audio.PlayingSourceCount(), 0U);
}

}  // namespace
}  // namespace Platform
