/*
 * Pins down how the volume service turns a volume from 0 to 1 into a mixer level: -80 dB at 0, the
 * level the mixer had when the service was built at 1, and a straight line in decibels between
 * them. Setting a new volume clamps it, moves the mixer and saves at once, while stored volumes
 * wait for the first loop step after construction. A mute switch holds its group at -80 dB but
 * leaves the volume in the store. Tests that need starting values therefore prepare the mixer and
 * the store first, then build the service and step the loop.
 */
#include "toolkit/sound/sound_volume_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "toolkit/sound/audio_fx_info.h"
#include "toolkit/sound/sound_fixture.h"

namespace Game::Services {
namespace {

using Platform::LogLevel;
using Sound::Testing::AudioSceneFixture;

struct VolumeFixture : AudioSceneFixture {
    // The service takes the mixer's levels as it finds them, so a test prepares those first and
    // may call this again to act out a restart.
    std::unique_ptr<SoundVolumeService> MakeService() {
        return std::make_unique<SoundVolumeService>(*mixer, preferences, loop.GetScheduler());
    }
};

TEST_F(VolumeFixture, VolumesMapLinearlyInDecibelsFromSilenceToTheStartLevelAndAreSavedAtOnce) {
    // These two levels become full volume for their groups; ambience is left at the mixer's own 0
    // dB.
    mixer->SetFloat("MusicVolume", -10.0f);
    mixer->SetFloat("SfxVolume", -4.0f);
    std::unique_ptr<SoundVolumeService> service = MakeService();
    loop.Step(Sound::Testing::FRAME);

    using Setter = void (SoundVolumeService::*)(float);
    struct Case {
        Setter set;
        const char* key;
        float volume;
        float stored;
        float decibels;
    };
    // The level is -80 + volume * (full + 80): music at 0.5 gives -80 + 0.5 * 70 = -45, effects at
    // 0.25 give -80 + 0.25 * 76 = -61, and ambience at 0.75 gives -80 + 0.75 * 80 = -20. The
    // volumes 2 and -3 are clamped to 1 and 0. Consecutive music rows must differ after clamping,
    // because a repeated volume writes nothing and the flush count would not move.
    const Case cases[] = {
        {&SoundVolumeService::SetMusicVolume, "MusicVolume", 0.0f, 0.0f, -80.0f},
        {&SoundVolumeService::SetMusicVolume, "MusicVolume", 2.0f, 1.0f, -10.0f},
        {&SoundVolumeService::SetMusicVolume, "MusicVolume", 0.5f, 0.5f, -45.0f},
        {&SoundVolumeService::SetMusicVolume, "MusicVolume", -3.0f, 0.0f, -80.0f},
        {&SoundVolumeService::SetSfxVolume, "SfxVolume", 0.25f, 0.25f, -61.0f},
        {&SoundVolumeService::SetAmbienceVolume, "AmbienceVolume", 0.75f, 0.75f, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.volume));
        const int flushes = preferences.flushes;
        ((*service).*c.set)(c.volume);
        EXPECT_FLOAT_EQ(MixerLevel(c.key), c.decibels);
        EXPECT_EQ(preferences.GetFloat(c.key, -1.0f), c.stored);
        EXPECT_EQ(preferences.flushes, flushes + 1) << "saved at once";
    }
    // The last music row asked for -3, so the clamped 0 is what the service publishes.
    EXPECT_EQ(service->MusicVolume().Value(), 0.0f);
    EXPECT_EQ(service->SfxVolume().Value(), 0.25f);
    EXPECT_EQ(service->AmbienceVolume().Value(), 0.75f);
    // NaN compares false with both limits, so clamping gives it no usable place in the range; the
    // setter throws instead.
    EXPECT_THROW(service->SetSfxVolume(std::nanf("")), std::invalid_argument);
}

TEST_F(VolumeFixture, SettingTheSameVolumeAgainWritesNothing) {
    std::unique_ptr<SoundVolumeService> service = MakeService();
    loop.Step(Sound::Testing::FRAME);
    std::vector<float> published;
    // Subscribing delivers the current volume at once, which accounts for the 1.0 at the head of
    // the published list.
    Platform::Subscription watching =
        service->SfxVolume().Subscribe([&](float value) { published.push_back(value); });

    // The first frame stores default volumes of its own, so the count is taken after it.
    const int writes = preferences.floatWrites;
    service->SetSfxVolume(0.3f);
    service->SetSfxVolume(0.3f);
    // One float step above 0.3 still counts as the same volume, so rounding noise is neither
    // stored nor published.
    service->SetSfxVolume(std::nextafter(0.3f, 1.0f));
    EXPECT_EQ(preferences.floatWrites, writes + 1);
    EXPECT_EQ(published, (std::vector<float>{1.0f, 0.3f}));
}

TEST_F(VolumeFixture, StoredVolumesApplyOneFrameLater) {
    preferences.SetFloat("MusicVolume", 0.25f);
    preferences.SetFloat("SfxVolume", 0.0f);
    std::unique_ptr<SoundVolumeService> service = MakeService();
    // NaN stands for a volume that has not been applied yet, which no real volume can be mistaken
    // for.
    EXPECT_TRUE(std::isnan(service->MusicVolume().Value()));
    EXPECT_EQ(MixerLevel("MusicVolume"), 0.0f) << "nothing applies before the first frame";
    loop.Step(Sound::Testing::FRAME);

    // Full volume is 0 dB here, so 0.25 gives -80 + 0.25 * 80 = -60. Nothing was stored for
    // ambience, so it starts at 1 and that default is written to the store.
    EXPECT_FLOAT_EQ(MixerLevel("MusicVolume"), -60.0f);
    EXPECT_EQ(MixerLevel("SfxVolume"), -80.0f);
    EXPECT_EQ(MixerLevel("AmbienceVolume"), 0.0f);
    EXPECT_EQ(service->MusicVolume().Value(), 0.25f);
    EXPECT_EQ(service->AmbienceVolume().Value(), 1.0f);
    EXPECT_EQ(preferences.GetFloat("AmbienceVolume", -1.0f), 1.0f);
}

TEST_F(VolumeFixture, AMuteSwitchSilencesItsGroupKeepsTheVolumeAndAppliesAtTheNextStart) {
    mixer->SetFloat("MusicVolume", -10.0f);
    preferences.SetFloat("MusicVolume", 0.5f);
    std::unique_ptr<SoundVolumeService> service = MakeService();
    loop.Step(Sound::Testing::FRAME);
    ASSERT_FLOAT_EQ(MixerLevel("MusicVolume"), -45.0f);

    const int flushes = preferences.flushes;
    service->SetMusicMuted(true);
    EXPECT_EQ(MixerLevel("MusicVolume"), -80.0f);
    EXPECT_EQ(preferences.GetInt("MusicMuted", 0), 1);
    EXPECT_EQ(preferences.flushes, flushes + 1) << "saved at once, as a volume is";
    service->SetMusicVolume(0.75f);
    EXPECT_EQ(MixerLevel("MusicVolume"), -80.0f) << "a muted group stays silent while its volume moves";
    EXPECT_FLOAT_EQ(preferences.GetFloat("MusicVolume", -1.0f), 0.75f);
    EXPECT_EQ(MixerLevel("SfxVolume"), 0.0f) << "the effects are untouched";

    service.reset();
    // The muted mixer still stands at -80 dB. A new service would take that as full volume and map
    // the whole range to silence, so the level is put back first.
    mixer->SetFloat("MusicVolume", -10.0f);
    service = MakeService();
    loop.Step(Sound::Testing::FRAME);
    EXPECT_TRUE(service->MusicMuted().Value()) << "the next start applies the stored switch";
    EXPECT_EQ(MixerLevel("MusicVolume"), -80.0f);
    // Unmuting recomputes the level from the stored volume: -80 + 0.75 * 70 = -27.5.
    service->SetMusicMuted(false);
    EXPECT_FLOAT_EQ(MixerLevel("MusicVolume"), -27.5f) << "unmuted, the kept volume of 0.75 plays";
    // The fallback of 1 would fail the comparison, so this shows that a 0 was really stored.
    EXPECT_EQ(preferences.GetInt("MusicMuted", 1), 0);
}

TEST_F(VolumeFixture, AVolumeSetBeforeTheFirstFrameDoesNotLowerTheFullLevel) {
    std::unique_ptr<SoundVolumeService> service = MakeService();
    // This drops the mixer to -80 dB before the first step. If the service read its full level
    // only at that step, volume 1 would later map to -80 instead of 0.
    service->SetMusicVolume(0.0f);
    EXPECT_EQ(MixerLevel("MusicVolume"), -80.0f);
    loop.Step(Sound::Testing::FRAME);
    EXPECT_EQ(MixerLevel("MusicVolume"), -80.0f) << "what was set is what was stored";

    service->SetMusicVolume(1.0f);
    EXPECT_EQ(MixerLevel("MusicVolume"), 0.0f) << "full volume is the level found at construction";
}

TEST_F(VolumeFixture, ForeignGroupsMoveToOurSameNamedGroupOrAreReported) {
    std::unique_ptr<SoundVolumeService> service = MakeService();
    // Groups are matched by name across mixers: this Sfx is a different object from ours, and
    // Voice has no counterpart in our mixer.
    Platform::AudioMixer foreign("Imported");
    Platform::AudioMixerGroup& foreignSfx = foreign.AddGroup("Sfx");
    Platform::AudioMixerGroup& voice = foreign.AddGroup("Voice");

    Common::ToolsExtensions::AudioFxInfo fromForeign(&foreignSfx, {});
    service->CheckSfxAudioChannel(fromForeign);
    EXPECT_EQ(fromForeign.Channel(), mixer->FindGroup("Sfx"));

    // A group that is already ours and an info without a group both pass through unchanged and log
    // nothing.
    Common::ToolsExtensions::AudioFxInfo ours(mixer->FindGroup("UI"), {});
    Common::ToolsExtensions::AudioFxInfo none;
    service->CheckSfxAudioChannel(ours);
    service->CheckSfxAudioChannel(none);
    EXPECT_EQ(ours.Channel(), mixer->FindGroup("UI"));
    EXPECT_EQ(none.Channel(), nullptr);
    EXPECT_TRUE(capture.Entries().empty());

    Common::ToolsExtensions::AudioFxInfo unknown(&voice, {});
    service->CheckSfxAudioChannel(unknown);
    EXPECT_EQ(unknown.Channel(), &voice) << "it plays on the foreign group";
    // ASSERT stops the test here, since indexing an empty list on the next lines would be
    // undefined.
    ASSERT_EQ(capture.Entries().size(), 1U);
    EXPECT_EQ(capture.Entries()[0].message, "SoundVolumeService: cannot find group Voice");
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace Game::Services
