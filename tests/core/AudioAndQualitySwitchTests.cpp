// The sound switch on the mixer (with the ending's muting) and objects shown by quality level.
#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "core/RenderByGraphicsLevelController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

#include "../engine/platform/ScopedEnv.h"
#include "../engine/platform/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;

class SettingsAppliedTest : public ::testing::Test {
protected:
    // The environment variable is set in the initializer, before the resets, so that Paths and
    // Preferences are read afresh from the temporary directory and not from values cached by an
    // earlier test.
    SettingsAppliedTest() : config("DUSKVANE_CONFIG_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        auto mixer = std::make_shared<dv::AudioMixer>("Test");
        // Three sibling groups with a parameter each, so that the ending can silence two of them
        // and leave the third audible.
        mixer->AddGroup("Music", "Master", AudioManager::musicVolumeParameter);
        mixer->AddGroup("SFX", "Master", AudioManager::sfxVolumeParameter);
        mixer->AddGroup("EndGame", "Master", AudioManager::endGameVolumeParameter);
        dv::AudioSystem::Of(engine).SetMainMixer(mixer);
    }
    ~SettingsAppliedTest() override {
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }
    AudioManager* MakeAudioManager() {
        auto* m = engine.ActiveScene().CreateGameObject("Audio")->AddComponent<AudioManager>();
        engine.Step(0.016); // Start applies the setting
        return m;
    }

    // The order matters: config is built from dir and so has to follow it, and on destruction the
    // variable is restored before the directory goes.
    TempDir dir;
    ScopedEnv config;
    dv::Engine engine;
};

TEST_F(SettingsAppliedTest, SoundSwitchSetsAllThreeVolumes) {
    // Set before the manager exists, so the first three checks cover what Start applies; the later
    // ones cover an explicit update of a running manager.
    GameSettings::SetMusicEnabled(false);
    AudioManager* audio = MakeAudioManager();
    EXPECT_EQ(audio->MusicVolume(), -80);
    EXPECT_EQ(audio->SFXVolume(), -80);
    EXPECT_EQ(audio->EndGameVolume(), -80);
    GameSettings::SetMusicEnabled(true);
    audio->UpdateAllSoundsAviable();
    EXPECT_EQ(audio->MusicVolume(), 0);
    EXPECT_EQ(audio->EndGameVolume(), 0);
}

// The range is -80 to 0: 12 comes back as 0 and -200 as -80.
TEST_F(SettingsAppliedTest, VolumesAreClampedToTheMixerRange) {
    AudioManager* audio = MakeAudioManager();
    audio->SetMusicVolume(12);
    EXPECT_EQ(audio->MusicVolume(), 0);
    audio->SetSFXVolume(-200);
    EXPECT_EQ(audio->SFXVolume(), -80);
}

TEST_F(SettingsAppliedTest, MutingForTheEndingKeepsTheEndGroupAndRestoresWhatWasSet) {
    AudioManager* audio = MakeAudioManager();
    audio->SetMutingForEnding(true);
    EXPECT_EQ(audio->MusicVolume(), -80);
    EXPECT_EQ(audio->SFXVolume(), -80);
    EXPECT_EQ(audio->EndGameVolume(), 0);
    audio->SetMutingForEnding(false);
    EXPECT_EQ(audio->MusicVolume(), 0);

    // Sound off: muting and unmuting leaves it off.
    GameSettings::SetMusicEnabled(false);
    audio->UpdateAllSoundsAviable();
    audio->SetMutingForEnding(true);
    // Unmuting goes back to what the sound setting asks for. If it simply put the volumes at 0, a
    // player who had switched the sound off would hear it again.
    audio->SetMutingForEnding(false);
    EXPECT_EQ(audio->MusicVolume(), -80);
    EXPECT_EQ(audio->SFXVolume(), -80);
}

TEST_F(SettingsAppliedTest, QualityControlledObjectSwitchesItselfOffAndOnAgain) {
    GameSettings::SetQualityLevel(TypeQualityLevel::High);
    auto* go = engine.ActiveScene().CreateGameObject("Grass");
    // Inactive while the component is added, so that Awake waits until the table of levels is
    // filled.
    go->SetActive(false);
    auto* c = go->AddComponent<RenderByGraphicsLevelController>();
    c->qualityLevels = {{TypeQualityLevel::Low, false}, {TypeQualityLevel::High, true}};
    go->SetActive(true); // Awake subscribes and applies
    EXPECT_TRUE(go->ActiveSelf());
    GameSettings::SetQualityLevel(TypeQualityLevel::Low);
    EXPECT_FALSE(go->ActiveSelf());
    GameSettings::SetQualityLevel(TypeQualityLevel::Middle); // no entry: unchanged
    EXPECT_FALSE(go->ActiveSelf());
    // The object is inactive here, so its component must still be listening to the event to switch
    // it on again.
    GameSettings::SetQualityLevel(TypeQualityLevel::High);
    EXPECT_TRUE(go->ActiveSelf());
    dv::GameObject::DestroyImmediate(go);
    // The event is static and outlives the object; a component that stayed subscribed after its
    // destruction would be called here.
    EXPECT_NO_THROW(GameSettings::SetQualityLevel(TypeQualityLevel::Low));
}

} // namespace
