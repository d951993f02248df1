#include "world/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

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
        dv::Time::SetTimeScale(0);
    }
    void TearDown() override { dv::Time::SetTimeScale(1); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Step(0.1);
    }

    dv::Engine engine;
    dv::AudioSource* theme = nullptr;
    dv::AudioSource* effects = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(BackgroundSound, FreezingFadesBothSourcesOverHalfASecondOfRealTimeThenPausesTheTheme) {
    sound->BackroundPlayed(false);
    EXPECT_TRUE(sound->nowBackMusicFading);
    Frames(2);
    EXPECT_LT(theme->volume, 0.8f);
    EXPECT_GT(theme->volume, 0.0f);
    EXPECT_FLOAT_EQ(theme->volume / 0.8f, effects->volume / 0.5f) << "both fade alike";
    EXPECT_FALSE(theme->IsPaused());

    Frames(5);
    EXPECT_EQ(theme->volume, 0.0f);
    EXPECT_EQ(effects->volume, 0.0f);
    EXPECT_TRUE(theme->IsPaused());
    EXPECT_FALSE(sound->nowBackMusicFading);

    sound->BackroundPlayed(true);
    EXPECT_FLOAT_EQ(theme->volume, 0.8f);
    EXPECT_FALSE(theme->IsPaused());
}

TEST_F(BackgroundSound, UnfreezingDuringAFadeStopsItAndRestoresTheTheme) {
    sound->BackroundPlayed(false);
    Frames(2);
    sound->BackroundPlayed(true);
    EXPECT_FALSE(sound->nowBackMusicFading);
    Frames(10);
    EXPECT_FLOAT_EQ(theme->volume, 0.8f);
    EXPECT_FALSE(theme->IsPaused());
}

} // namespace
