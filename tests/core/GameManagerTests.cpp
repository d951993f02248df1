// Freezing game time: the time scale is the single source of truth, and the load screen blocks it.
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "ui/GameUIManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;

class GameManagerTest : public ::testing::Test {
protected:
    // Builds the manager under a parent named Player, because the parent of the manager is taken
    // as the player's root.
    GameManagerTest() {
        auto* root = engine.ActiveScene().CreateGameObject("Player");
        manager = engine.ActiveScene()
                      .CreateGameObject("GameManager", &root->GetTransform())
                      ->AddComponent<GameManager>();
    }
    dv::Engine engine;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, IsTheSceneInstanceAndItsParentIsThePlayerRoot) {
    ASSERT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(manager->GetTransform().Parent()->GetGameObject().Name(), "Player");
}

TEST_F(GameManagerTest, FreezeSetsTheTimeScaleAndReadsItBackWhoeverSetIt) {
    GameManager::SetFreezeGame(true);
    EXPECT_EQ(dv::Time::TimeScale(), 0);
    EXPECT_TRUE(GameManager::FreezeGame());
    GameManager::SetFreezeGame(false);
    EXPECT_EQ(dv::Time::TimeScale(), 1);
    // Bypasses GameManager on purpose: a freeze flag kept beside the time scale would still say
    // false here.
    dv::Time::SetTimeScale(0); // someone else
    EXPECT_TRUE(GameManager::FreezeGame());
    // The time scale is static, so it is put back for whichever test runs next.
    dv::Time::SetTimeScale(1);
}

TEST_F(GameManagerTest, TheLastCallerWinsRatherThanCounting) {
    GameManager::SetFreezeGame(true);
    GameManager::SetFreezeGame(true);
    // One release undoes two freezes; a counter would still stand at 1 and keep the game frozen.
    GameManager::SetFreezeGame(false);
    EXPECT_FALSE(GameManager::FreezeGame());
}

TEST_F(GameManagerTest, FreezingWhileTheLoadScreenShowsLeavesTheTimeScaleAlone) {
    auto* ui = engine.ActiveScene().CreateGameObject("UI")->AddComponent<GameUIManager>();
    auto* screen = engine.ActiveScene().CreateGameObject("LoadGameScreen");
    ui->loadGameScreen = screen;
    // The new screen object is active, which counts as showing, so this request is ignored and the
    // scale stays 1. Once the screen is hidden, the same call takes effect.
    GameManager::SetFreezeGame(true);
    EXPECT_EQ(dv::Time::TimeScale(), 1);
    screen->SetActive(false);
    GameManager::SetFreezeGame(true);
    EXPECT_EQ(dv::Time::TimeScale(), 0);
    dv::Time::SetTimeScale(1);
}

} // namespace
