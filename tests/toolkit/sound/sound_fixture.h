/*
 * Runs the audio stack in tests without a sound device: a frame loop steps a scene manager and an
 * audio system whose backend takes its time from the same loop's clock, so a test moves time on by
 * stepping frames. Tests change the mixer or the preferences, step the loop, then read mixer
 * levels, the backend or the write counters. The template struct builds standalone sound sources
 * routed to groups of the mixer it is given. The fixture's members use one another while they are
 * being built, so their order of declaration matters.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/memory_preference_store.h"
#include "toolkit/sound/sfx_settings.h"
#include "toolkit/sound/sound_player.h"
#include "toolkit/sound/sound_volume_service.h"

namespace Game::Sound::Testing {

using Platform::Testing::FRAME;

// An in-memory preference store that counts its float writes and saves.
class CountingPreferenceStore final : public Platform::IPreferenceStore {
public:
    int GetInt(std::string_view key, int fallback) const override { return _store.GetInt(key, fallback); }
    void SetInt(std::string_view key, int value) override { _store.SetInt(key, value); }
    float GetFloat(std::string_view key, float fallback) const override {
        return _store.GetFloat(key, fallback);
    }
    void SetFloat(std::string_view key, float value) override {
        // Counts every call, even one that repeats the stored value or comes from the test itself,
        // so tests compare against a count taken beforehand.
        ++floatWrites;
        _store.SetFloat(key, value);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return _store.GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override { _store.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return _store.HasKey(key); }
    void DeleteKey(std::string_view key) override { _store.DeleteKey(key); }
    void DeleteAll() override { _store.DeleteAll(); }
    bool Flush() override {
        // Counted before the inner store runs, so a flush that returns false still counts.
        ++flushes;
        return _store.Flush();
    }
    void EndFrame() override { _store.EndFrame(); }
    std::vector<Platform::PreferenceEntry> Entries() const override { return _store.Entries(); }

    int floatWrites = 0;
    int flushes = 0;

private:
    Platform::MemoryPreferenceStore _store;
};

// The audio stack headless: a frame loop driving a scene and an audio system over the null backend,
// the default mixer and an in-memory preference store.
struct AudioSceneFixture : ::testing::Test {
    AudioSceneFixture() { Platform::Testing::UseDummyAudioDriver(); }

    // Advances whole frames covering `seconds` of game time.
    void Seconds(float seconds) {
        // Rounds to the nearest frame: a quotient of 59.9999 gives 60 steps where truncation would
        // give 59, and less than half a frame gives none.
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            loop.Step(FRAME);
        }
    }
    float MixerLevel(std::string_view parameter) const {
        float level = 0.0f;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns one.
        EXPECT_TRUE(mixer->GetFloat(parameter, level)) << parameter;
        return level;
    }

    Platform::CaptureLogSink capture;
    Platform::FrameLoop loop;
    // Does not own the backend. It must stand before audio, whose initialiser sets it; declared
    // later, its own nullptr initialiser would run afterwards and wipe the pointer.
    Platform::NullAudioBackend* backend = nullptr;
    // The lambda is called on the spot during member initialisation, so the loop whose clock it
    // reads must already be built.
    Platform::AudioSystem audio{loop, [this] {
                                    auto made = std::make_unique<Platform::NullAudioBackend>(loop.GetClock());
                                    backend = made.get();
                                    return made;
                                }()};
    std::unique_ptr<Platform::AudioMixer> mixer = Platform::AudioMixer::CreateDefault();
    CountingPreferenceStore preferences;
    Platform::SceneManager scenes;
    Platform::Scene& scene = scenes.CreateScene("Test");
    // The hooks reach scenes through this, so they are declared after it and destroyed before it.
    Platform::FrameHook update =
        loop.Add(Platform::FramePhase::Update, [this](float delta) { scenes.Update(delta); });
    Platform::FrameHook lateUpdate =
        loop.Add(Platform::FramePhase::LateUpdate, [this](float delta) { scenes.LateUpdate(delta); });
    Platform::FrameHook endOfFrame =
        loop.Add(Platform::FramePhase::EndOfFrame, [this](float) { scenes.EndOfFrame(); });
};

// Templates outside the scene, as scene data would give them: music and ambience sources, and the
// effect (3D, on "Sfx") and interface (on "UI") sound players.
struct SoundTemplates {
    SoundTemplates(Platform::AudioSystem& audio, Platform::AudioMixer& mixer) {
        // Returns the source by reference so that a call below can adjust it further: the effect
        // player lowers its volume to 0.8, and the interface player turns off the loop set here.
        auto source =
            [&audio, &mixer ](Platform::SceneObject & object, const char* group, float blend) -> auto& {
            Platform::AudioSource& made = object.AddComponent<Platform::AudioSource>(&audio);
            made.SetOutputGroup(mixer.FindGroup(group));
            made.SetSpatialBlend(blend);
            made.SetLoop(true);  // the manager turns looping off on its copies
            return made;
        };
        source(music, "Music", 1.0f);
        source(environment, "Ambience", 1.0f);
        source(sfxPlayer, "Sfx", 1.0f).SetVolume(0.8f);
        sfxPlayer.AddComponent<SoundPlayer>();
        source(uiPlayer, "UI", 0.0f).SetLoop(false);
        uiPlayer.AddComponent<SoundPlayer>();
    }

    Platform::SceneObject music{"MusicSource"};
    Platform::SceneObject environment{"EnvironmentSource"};
    Platform::SceneObject sfxPlayer{"SfxPlayer"};
    Platform::SceneObject uiPlayer{"UiPlayer"};
};

}  // namespace Game::Sound::Testing
