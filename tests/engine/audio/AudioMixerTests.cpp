// Audio mixer: exposed decibel parameters clamped to -80..0, the gain formula, group nesting, and
// mixer files.
#include "engine/audio/AudioMixer.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using dv::AudioMixer;

// Steps names SFX as its parent before SFX is declared, so parsing this file also shows that
// parents are found whatever the order of the groups. Steps has a fixed volume and no parameter:
// -6.0206 dB is a gain of about 0.5, the factor the nesting test counts on.
std::shared_ptr<AudioMixer> GameMixer() {
    std::string error;
    auto mixer = AudioMixer::Parse(R"(<AudioMixer name="Main">
        <Group name="Music" parameter="musicVolume"/>
        <Group name="Steps" parent="SFX" volume="-6.0206"/>
        <Group name="SFX" parameter="sfxVolume"/>
        <Group name="EndGame" parameter="endGameVolume"/>
      </AudioMixer>)",
                                   "Main.xml", error);
    EXPECT_TRUE(mixer) << error;
    return mixer;
}

TEST(AudioMixer, ExposedParametersAreClampedToMinus80To0Decibels) {
    auto mixer = GameMixer();
    struct Case {
        float set, expected;
    };
    // NaN compares false with both limits, so a plain clamp could let it through; it has to end at
    // the silent end of the range.
    const Case cases[] = {{-100, -80}, {-80, -80}, {-20.5f, -20.5f},
                          {0, 0},      {6, 0},     {std::numeric_limits<float>::quiet_NaN(), -80}};
    for (const char* parameter : {"musicVolume", "sfxVolume", "endGameVolume"})
        for (const Case& c : cases) {
            ASSERT_TRUE(mixer->SetFloat(parameter, c.set));
            // Starts outside the allowed range, so a GetFloat that returned true without writing
            // would be noticed.
            float got = 99;
            ASSERT_TRUE(mixer->GetFloat(parameter, got));
            EXPECT_FLOAT_EQ(got, c.expected) << parameter << " set to " << c.set;
        }
}

TEST(AudioMixer, GroupGainIsTenToTheDecibelsOverTwenty) {
    struct Case {
        float dB, gain;
    };
    // The gain is 10 to the power dB / 20: -20 gives 10^-1 = 0.1, and -6.0206 gives 10^-0.30103 =
    // 0.5.
    const Case cases[] = {{0, 1}, {-20, 0.1f}, {-6.0206f, 0.5f}, {-40, 0.01f}, {-80, 1e-4f}};
    auto mixer = GameMixer();
    for (const Case& c : cases) {
        // The tolerance is a share of the expected gain, so the tiny 1e-4 at -80 dB is checked as
        // strictly as 1 at 0 dB.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, c.gain * 1e-4f) << c.dB;
        mixer->SetFloat("musicVolume", c.dB);
        EXPECT_NEAR(mixer->Group("Music")->Gain(), c.gain, c.gain * 1e-4f) << c.dB;
    }
}

TEST(AudioMixer, AGroupSoundsAtItsGainTimesItsParents) {
    auto mixer = GameMixer();
    mixer->SetFloat("sfxVolume", -20);
    // Steps' own 0.5 times the 0.1 that -20 dB gives its parent SFX makes 0.05.
    EXPECT_NEAR(mixer->Group("Steps")->EffectiveGain(), 0.05f, 1e-5f);
    // Muting music and effects leaves a sibling group such as the ending's at full volume.
    mixer->SetFloat("musicVolume", -80);
    mixer->SetFloat("sfxVolume", -80);
    // The floor of -80 dB is a gain of 1e-4 and not zero, so half of that is left.
    EXPECT_NEAR(mixer->Group("Steps")->EffectiveGain(), 0.5e-4f, 1e-8f);
    EXPECT_FLOAT_EQ(mixer->Group("EndGame")->EffectiveGain(), 1.0f);
}

TEST(AudioMixer, AnUnknownParameterIsRefusedWithOneWarning) {
    auto mixer = GameMixer();
    LogCapture log;
    EXPECT_FALSE(mixer->SetFloat("voiceVolume", -10));
    EXPECT_FALSE(mixer->SetFloat("voiceVolume", -10));
    float dB = 7;
    EXPECT_FALSE(mixer->GetFloat("voiceVolume", dB));
    // A refused read leaves the caller's variable as it was.
    EXPECT_FLOAT_EQ(dB, 7);
    // Two refused writes and one refused read of the same name share a single warning, so a game
    // that does this in every frame does not flood its log.
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "voiceVolume"), 1);
}

TEST(AudioMixer, AFoundGroupKeepsItsMixerAlive) {
    std::shared_ptr<const dv::AudioMixerGroup> music;
    {
        auto mixer = GameMixer();
        music = mixer->FindGroup("Music");
        // Set after the group was found, so the found group must follow its mixer and not be a
        // snapshot of it.
        mixer->SetFloat("musicVolume", -20);
    }
    // The only named pointer to the mixer went with the block above, so the group must share
    // ownership for the next line to read live memory.
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->EffectiveGain(), 0.1f, 1e-6f);
    EXPECT_EQ(GameMixer()->FindGroup("Voice"), nullptr);
}

TEST(AudioMixer, ABrokenMixerFileNamesItsLine) {
    struct Case {
        const char* text;
        const char* expected;
        int line;
    };
    const Case cases[] = {
        {"<AudioMixer>\n<Group name=\"A\">\n</AudioMixer>", "", 3},
        {"<Mixer/>", "root element", 1},
        {"<AudioMixer>\n<Group parent=\"Master\"/></AudioMixer>", "needs a name", 2},
        {"<AudioMixer><Group name=\"A\"/>\n<Group name=\"A\"/></AudioMixer>", "appears twice", 2},
        {"<AudioMixer>\n\n<Group name=\"A\" parent=\"Nowhere\"/></AudioMixer>", "no parent group 'Nowhere'",
         3},
        {"<AudioMixer><Group name=\"A\" parameter=\"v\"/>\n<Group name=\"B\" parameter=\"v\"/></AudioMixer>",
         "exposed twice", 2},
        {"<AudioMixer>\n<Group name=\"A\" volume=\"loud\"/></AudioMixer>", "not a number", 2},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioMixer::Parse(c.text, "Bad.xml", error), nullptr) << c.text;
        // The message must start with file and line, as in "Bad.xml:3: ".
        EXPECT_EQ(error.rfind("Bad.xml:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

} // namespace
