// The saves the player's own actions make: the leaving save and the numbered quick saves.
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveGameManager.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Duskvane;

// A small scene for the saver: a StoryManager, the SaveGameManager and a player rig with the
// GameManager below it. PlayerStats is left out of SetUp, so that a test can also try to save
// without it.
class PlayerSaves : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Paths::SetDataDirOverride(dir.path);
        dv::Scene& scene = engine.ActiveScene();
        scene.CreateGameObject("Story")->AddComponent<StoryManager>();
        saver = scene.CreateGameObject("Saves")->AddComponent<SaveGameManager>();
        player = scene.CreateGameObject("PlayerRig");
        scene.CreateGameObject("GameManager", &player->GetTransform())->AddComponent<GameManager>();
        // The step runs after all components are added and before a test first calls the saver.
        engine.Step(0.02);
    }
    void TearDown() override {
        // The time scale is static and outlives this test's engine, so a changed value would reach
        // the next test.
        dv::Time::SetTimeScale(1);
        dv::Paths::SetDataDirOverride({});
    }
    PlayerStats* AddStats() {
        PlayerStats* stats = engine.ActiveScene().CreateGameObject("Stats")->AddComponent<PlayerStats>();
        engine.Step(0.02);
        return stats;
    }
    bool Exists(const char* name) const { return std::filesystem::exists(SaveFiles::PathFor(name)); }

    TempDir dir;
    dv::Engine engine;
    SaveGameManager* saver = nullptr;
    dv::GameObject* player = nullptr;
};

TEST_F(PlayerSaves, TheLeavingSaveIsWrittenOnlyForALivingPlayerWhileTimeRuns) {
    // The refused attempts must come before the successful one: once the file exists, it would
    // hide whether a later call wrote anything.
    saver->AutoSave();
    EXPECT_FALSE(Exists(SaveFiles::AutoSaveFileName)) << "no player's stats in the scene";

    PlayerStats* stats = AddStats();
    GameManager::SetFreezeGame(true);
    saver->AutoSave();
    EXPECT_FALSE(Exists(SaveFiles::AutoSaveFileName)) << "a screen holds the game still";
    GameManager::SetFreezeGame(false);

    stats->IsFailed = true;
    saver->AutoSave();
    EXPECT_FALSE(Exists(SaveFiles::AutoSaveFileName)) << "the player is dead";

    stats->IsFailed = false;
    saver->AutoSave();
    EXPECT_TRUE(Exists(SaveFiles::AutoSaveFileName));
}

TEST_F(PlayerSaves, QuickSavesTakeTheSmallestFreeNumber) {
    AddStats();
    saver->CreateQuickSave();
    saver->CreateQuickSave();
    EXPECT_TRUE(Exists("quicksave1"));
    EXPECT_TRUE(Exists("quicksave2"));
    // Leaves only quicksave2, so the next number could be 1 (the gap) or 3 (after the highest);
    // the checks below demand 1.
    std::filesystem::remove(SaveFiles::PathFor("quicksave1"));
    saver->CreateQuickSave();
    EXPECT_TRUE(Exists("quicksave1")) << "a gap is filled first";
    EXPECT_FALSE(Exists("quicksave3"));
}

} // namespace
