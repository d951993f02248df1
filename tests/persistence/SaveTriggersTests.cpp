// What saves without being asked by the story: the automatic save after five minutes of real time
// (never for a dead player nor while time is stopped, then at the first step after it runs again),
// F5's quick save into the first free number, and the save when the game goes to the background.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Paths.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveGameManager.h"
#include "player/PlayerStats.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Duskvane;
namespace fs = std::filesystem;

class SaveTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Paths::SetDataDirOverride(dir.path);
        dv::Time::SetTimeScale(1);
        SaveGameManager::autoSaveTimer = 0;
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("Player");
        stats = go->AddComponent<PlayerStats>();
        go->AddComponent<SaveGameManager>();
        engine.Step(0.5);
    }
    void TearDown() override {
        dv::Time::SetTimeScale(1);
        SaveGameManager::autoSaveTimer = 0;
        dv::Paths::SetDataDirOverride({});
    }
    // Real seconds in steps of half a second; the time scale does not slow them.
    void Seconds(double seconds) {
        for (double t = 0; t < seconds; t += 0.5)
            engine.Step(0.5);
    }
    bool AutoSaved() const { return fs::exists(SaveFiles::PathFor(SaveFiles::AutoSaveFileName)); }

    TempDir dir;
    dv::Engine engine;
    PlayerStats* stats = nullptr;
};

TEST_F(SaveTriggers, TheAutomaticSaveComesAfterFiveMinutesOfPlayNotBefore) {
    Seconds(300);
    EXPECT_FALSE(AutoSaved()) << "the first ten seconds of a scene count nothing";
    Seconds(11);
    EXPECT_TRUE(AutoSaved());
    EXPECT_EQ(SaveGameManager::autoSaveTimer, 0);
}

TEST_F(SaveTriggers, StoppedTimeHoldsTheSaveUntilTheFirstStepAfterItRunsAgain) {
    dv::Time::SetTimeScale(0);
    Seconds(400);
    EXPECT_FALSE(AutoSaved());
    EXPECT_GE(SaveGameManager::autoSaveTimer, SaveGameManager::secondsToAutoSave) << "it keeps counting";
    dv::Time::SetTimeScale(1);
    Seconds(11);
    EXPECT_TRUE(AutoSaved());
}

TEST_F(SaveTriggers, ADeadPlayerIsNeverSavedAutomatically) {
    stats->IsFailed = true;
    Seconds(320);
    EXPECT_FALSE(AutoSaved());
    engine.SetPaused(true);
    EXPECT_FALSE(AutoSaved()) << "nor when the game goes to the background";
}

TEST_F(SaveTriggers, GoingToTheBackgroundSaves) {
    engine.SetPaused(true);
    EXPECT_TRUE(AutoSaved());
    engine.SetPaused(false);
}

TEST_F(SaveTriggers, F5SavesIntoTheFirstFreeQuickSaveNumber) {
    SaveGameManager::Instance()->SaveGame("quicksave1");
    SaveGameManager::Instance()->SaveGame("quicksave3");
    dv::InputSystem& input = dv::InputSystem::Of(engine);
    input.InjectKey(dv::KeyCode::F5, true);
    engine.Step(0.5);
    input.InjectKey(dv::KeyCode::F5, false);
    engine.Step(0.5);
    EXPECT_TRUE(fs::exists(SaveFiles::PathFor("quicksave2")));
    EXPECT_FALSE(fs::exists(SaveFiles::PathFor("quicksave4"))) << "one save for one press";
}

} // namespace
