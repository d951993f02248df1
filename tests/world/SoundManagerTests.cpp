/*
 * Drives a sound manager through hand-stepped frames and reads the result from the volume, pause
 * and play state of its audio sources. One fixture freezes time and checks the fade-out and its
 * undoing, another lets time run and checks the random silences and the fade-in, and a plain test
 * checks the choice of theme by scene name. Both fixtures fill in the manager while its object is
 * inactive and wake it afterwards. The time scale is shared between tests, so whatever stops it
 * must set it back to 1.
 */
#include "world/SoundManager.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

using Duskvane::GameManager;
using Duskvane::SoundManager;

namespace {

// A location's two background sources at their configured volumes, while the game is frozen.
class BackgroundSound : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Scene& scene = engine.ActiveScene();
        theme = scene.CreateGameObject("Theme")->AddComponent<dv::AudioSource>();
        theme->volume = 0.8f;
        effects = scene.CreateGameObject("Effects")->AddComponent<dv::AudioSource>();
        effects->volume = 0.5f;
        dv::GameObject* object = scene.CreateGameObject("SoundManager");
        object->SetActive(false); // scene data is filled in before it wakes
        sound = object->AddComponent<SoundManager>();
        sound->sourceBackTheme = theme;
        sound->sourceBackgroundEffects = effects;
        object->SetActive(true);
        // With scaled time at a standstill, a fade can only advance on real frame time, which is
        // what the tests below rely on.
        dv::Time::SetTimeScale(0);
    }
    void TearDown() override { dv::Time::SetTimeScale(1); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(0.1);
    }

    dv::Engine engine;
    dv::AudioSource* theme = nullptr;
    dv::AudioSource* effects = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(BackgroundSound, FreezingFadesBothSourcesOverHalfASecondOfRealTimeThenPausesTheTheme) {
    sound->BackroundPlayed(false);
    EXPECT_TRUE(sound->nowBackMusicFading);
    // Two frames of 0.1 s are 0.2 s, inside the half-second fade, so the volume must lie strictly
    // between its start and zero.
    Frames(2);
    EXPECT_LT(theme->volume, 0.8f);
    EXPECT_GT(theme->volume, 0.0f);
    // Each volume is compared as a share of its own starting level: at 60 percent, for example,
    // the theme would be at 0.48 and the effects at 0.30.
    EXPECT_FLOAT_EQ(theme->volume / 0.8f, effects->volume / 0.5f) << "both fade alike";
    EXPECT_FALSE(theme->IsPaused());

    // Five more frames make 0.7 s in all, past the end of the fade.
    Frames(5);
    EXPECT_EQ(theme->volume, 0.0f);
    EXPECT_EQ(effects->volume, 0.0f);
    EXPECT_TRUE(theme->IsPaused());
    EXPECT_FALSE(sound->nowBackMusicFading);

    sound->BackroundPlayed(true);
    EXPECT_FLOAT_EQ(theme->volume, 0.8f);
    EXPECT_FALSE(theme->IsPaused());
}

TEST_F(BackgroundSound, FreezingTheGameFadesTheBackgroundAndUnfreezingBringsItBack) {
    // The same fade as above, but reached through the game's freeze instead of a direct call, so
    // this covers the link between the two.
    GameManager::SetFreezeGame(true);
    EXPECT_TRUE(sound->nowBackMusicFading);
    Frames(7);
    EXPECT_TRUE(theme->IsPaused());

    GameManager::SetFreezeGame(false);
    EXPECT_FLOAT_EQ(theme->volume, 0.8f);
    EXPECT_FALSE(theme->IsPaused());
}

TEST_F(BackgroundSound, UnfreezingDuringAFadeStopsItAndRestoresTheTheme) {
    sound->BackroundPlayed(false);
    Frames(2);
    sound->BackroundPlayed(true);
    EXPECT_FALSE(sound->nowBackMusicFading);
    // One second is twice the length of the fade, so a fade that was still running would have
    // lowered the volume and paused the theme by now.
    Frames(10);
    EXPECT_FLOAT_EQ(theme->volume, 0.8f);
    EXPECT_FALSE(theme->IsPaused());
}

// The theme a location plays, by the scene's name; any other scene keeps what its source has.
TEST(LocationTheme, FollowsTheSceneName) {
    dv::Engine engine;
    SoundManager* sound = engine.ActiveScene().CreateGameObject("Sound")->AddComponent<SoundManager>();
    sound->villageTheme = dv::SoundRef("Audio/Music/theme_village");
    sound->forestTheme = dv::SoundRef("Audio/Music/theme_forest");
    sound->swampTheme = dv::SoundRef("Audio/Music/theme_swamp");
    sound->sawmillTheme = dv::SoundRef("Audio/Music/theme_sawmill");
    sound->caveTheme = dv::SoundRef("Audio/Music/theme_cave");
    struct Case {
        const char* scene;
        const char* theme; ///< null: no theme of its own
    };
    // The match is exact: "l1_vilage" has a theme, while "l1_village", one letter longer, gets
    // null just as the menu does.
    for (const Case& c :
         {Case{"l1_vilage", "Audio/Music/theme_village"}, Case{"l2_forest", "Audio/Music/theme_forest"},
          Case{"l3_swamp", "Audio/Music/theme_swamp"}, Case{"l4_sawmill", "Audio/Music/theme_sawmill"},
          Case{"l5_cave", "Audio/Music/theme_cave"}, Case{"MainMenu", nullptr},
          Case{"l1_village", nullptr}}) {
        const dv::SoundRef* theme = sound->ThemeForScene(c.scene);
        if (c.theme) {
            ASSERT_NE(theme, nullptr) << c.scene;
            EXPECT_EQ(theme->Path(), c.theme) << c.scene;
        } else {
            EXPECT_EQ(theme, nullptr) << c.scene;
        }
    }
}

// A location's ambient bed: one effect after a random 3 to 10 s of silence, faded in over 0.5 s.
class AmbientSound : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random waits the same on each run.
        dv::Random::Global().InitState(5);
        dv::Scene& scene = engine.ActiveScene();
        effects = scene.CreateGameObject("Effects")->AddComponent<dv::AudioSource>();
        effects->playOnAwake = false;
        effects->volume = 0.6f;
        dv::GameObject* object = scene.CreateGameObject("SoundManager");
        object->SetActive(false);
        sound = object->AddComponent<SoundManager>();
        sound->sourceBackgroundEffects = effects;
        sound->backSFX = {dv::SoundRef("Audio/Sfx/Ambient/birds_1"),
                          dv::SoundRef("Audio/Sfx/Ambient/wind_1")};
        object->SetActive(true);
    }
    /// Steps 0.05 s frames until the effects source plays; the seconds waited.
    float UntilPlaying(float limit) {
        float waited = 0;
        // The limit keeps a source that never starts from hanging the test; the returned wait of
        // about 20 s then fails the caller's upper bound.
        while (!effects->IsPlaying() && waited < limit) {
            engine.Step(0.05);
            waited += 0.05f;
        }
        return waited;
    }

    dv::Engine engine;
    dv::AudioSource* effects = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(AmbientSound, AnEffectStartsOnlyAfterThreeToTenSecondsOfSilenceAndFadesIn) {
    for (int round = 0; round < 3; ++round) {
        const float waited = UntilPlaying(20);
        // The wait is counted in steps of 0.05 s, so the bounds allow one step below the minimum
        // and two above the maximum.
        EXPECT_GE(waited, SoundManager::intervalBetweenBackEffectsMin - 0.05f) << "round " << round;
        EXPECT_LE(waited, SoundManager::intervalBetweenBackEffectsMax + 0.1f) << "round " << round;
        EXPECT_LT(effects->volume, 0.3f) << "starts quiet";
        // This step is half of the 0.5 s fade-in, so the volume should be well on its way but not
        // yet at 0.6; the ten short steps after it add another 0.5 s and finish the fade.
        engine.Step(0.25);
        EXPECT_GT(effects->volume, 0.1f);
        EXPECT_LT(effects->volume, 0.6f);
        for (int i = 0; i < 10; ++i)
            engine.Step(0.05);
        EXPECT_FLOAT_EQ(effects->volume, 0.6f) << "at the configured volume once faded in";
        effects->Stop(); // the next round starts from silence
        // This frame lets the manager see the silence; it is not part of the wait measured in the
        // next round.
        engine.Step(0.6);
    }
}

TEST_F(AmbientSound, AFreezeDuringTheFadeInWinsOverIt) {
    UntilPlaying(20);
    ASSERT_TRUE(effects->IsPlaying());
    engine.Step(0.1);
    sound->BackroundPlayed(false);
    dv::Time::SetTimeScale(0);
    // The freeze comes about 0.1 s into the fade-in. If both fades wrote the volume, it would rise
    // in some frame, so each frame is compared with the one before; equality is allowed because
    // the volume stays at zero after the fade ends.
    float last = effects->volume;
    for (int i = 0; i < 8; ++i) {
        engine.Step(0.1);
        EXPECT_LE(effects->volume, last) << "frame " << i << ": only the fade-out moves the volume";
        last = effects->volume;
    }
    EXPECT_EQ(effects->volume, 0.0f);
    // This fixture has no TearDown, so the test itself starts time again for the tests after it.
    dv::Time::SetTimeScale(1);
}

} // namespace
