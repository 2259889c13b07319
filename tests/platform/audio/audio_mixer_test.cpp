/*
 * Volume levels in decibels are turned into linear gains over a tree of mixer groups. A parameter
 * name is exposed on a group, SetFloat changes the level behind the name, and Gain combines the
 * group's own factor, 10^(dB / 20), with those of its parents. The tests cover the default layout,
 * the limits of a level, nested groups and the names a mixer refuses.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Platform {
namespace {

TEST(AudioMixerTest, DefaultLayoutExposesTheThreeVolumesOnTheirGroups) {
    std::unique_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
    struct Case {
        const char* parameter;
        const char* group;
    };
    for (const Case& c :
         {Case{"MusicVolume", "Music"}, Case{"SfxVolume", "Sfx"}, Case{"AmbienceVolume", "Ambience"}}) {
        SCOPED_TRACE(c.parameter);
        // Starting from 99 shows that the 0 dB below was really written by GetFloat.
        float level = 99.0f;
        ASSERT_TRUE(mixer->GetFloat(c.parameter, level));
        EXPECT_EQ(level, 0.0f);
        ASSERT_TRUE(mixer->SetFloat(c.parameter, -20.0f));
        // A level of -20 dB gives 10^(-20 / 20) = 0.1.
        EXPECT_NEAR(mixer->FindGroup(c.group)->Gain(), 0.1f, 1e-6f);
        EXPECT_EQ(&mixer->FindGroup(c.group)->Mixer(), mixer.get());
    }
    EXPECT_EQ(mixer->Groups().size(), 5U);
    EXPECT_EQ(mixer->FindGroup("UI")->Parent(), mixer->FindGroup("Sfx"))
        << "the effects volume covers UI sounds";
    // No level was set for UI itself; its 0.1 comes from the -20 dB that the loop left on its
    // parent.
    EXPECT_NEAR(mixer->FindGroup("UI")->Gain(), 0.1f, 1e-6f);
}

TEST(AudioMixerTest, ParametersClampAndUnknownOnesChangeNothing) {
    std::unique_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
    // A value out of range is accepted and clamped, so the call still returns true. The plain
    // formula would give 10^(-80 / 20) = 0.0001 at the lower limit, but that level is treated as
    // full silence.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -200.0f));
    float level = 0.0f;
    mixer->GetFloat("MusicVolume", level);
    EXPECT_EQ(level, AudioMixer::MIN_DB);
    EXPECT_EQ(mixer->FindGroup("Music")->Gain(), 0.0f) << "-80 dB is silence, not 0.0001";

    EXPECT_TRUE(mixer->SetFloat("MusicVolume", 50.0f));
    mixer->GetFloat("MusicVolume", level);
    EXPECT_EQ(level, AudioMixer::MAX_DB);

    // NaN has no nearest limit to clamp to, so it is refused in the same way as an unknown name.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer->SetFloat("VoiceVolume", -3.0f));
    // The 7 is a marker: a failed GetFloat must leave the caller's variable alone.
    level = 7.0f;
    EXPECT_FALSE(mixer->GetFloat("VoiceVolume", level));
    EXPECT_EQ(level, 7.0f);
}

TEST(AudioMixerTest, GainMultipliesDownTheTree) {
    AudioMixer mixer("Test");
    AudioMixerGroup& master = mixer.AddGroup("Master");
    AudioMixerGroup& sfx = mixer.AddGroup("Sfx", &master);
    mixer.ExposeParameter("MasterVolume", master);
    mixer.ExposeParameter("SfxVolume", sfx);
    mixer.SetFloat("MasterVolume", -6.0f);
    mixer.SetFloat("SfxVolume", -14.0f);
    // Decibels add up where gains multiply: -6 and -14 make -20 dB, or about 0.501 * 0.200 = 0.1.
    EXPECT_NEAR(sfx.Gain(), std::pow(10.0f, -20.0f / 20.0f), 1e-6f);
}

TEST(AudioMixerTest, RefusesAmbiguousOrForeignNames) {
    AudioMixer mixer("Main");
    AudioMixer other("Other");
    AudioMixerGroup& music = mixer.AddGroup("Music");
    // The same group name is fine in another mixer. It becomes an error when repeated within one
    // mixer, or when a group of one mixer is used as a parent or parameter target in the other.
    AudioMixerGroup& foreign = other.AddGroup("Music");
    EXPECT_THROW(mixer.AddGroup("Music"), std::invalid_argument);
    EXPECT_THROW(mixer.AddGroup(""), std::invalid_argument);
    EXPECT_THROW(mixer.AddGroup("Sub", &foreign), std::invalid_argument);
    mixer.ExposeParameter("MusicVolume", music);
    // The name is refused even though it would be bound to the same group again.
    EXPECT_THROW(mixer.ExposeParameter("MusicVolume", music), std::invalid_argument);
    EXPECT_THROW(mixer.ExposeParameter("OtherVolume", foreign), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
