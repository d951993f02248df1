// The patrol's fight in the forest as the game loads it: the whole patrol falling loses the
// game with the second death reason; whoever survives is the one who goes back to the camp.
#include "characters/NPCController.h"
#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "persistence/LoadGameManager.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "story/StoryRequests.h"
#include "story/chapter1/Chapter1DialogScripts.h"
#include "story/chapter1/ForestPatrol.h"
#include "text/HelpText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Duskvane;
using Phase = StoryManager::StoryPhase;

class ForestFight : public ::testing::Test {
protected:
    void SetUp() override {
        GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Time::SetTimeScale(1);
        ASSERT_TRUE(dv::SceneManager::LoadScene("l2_forest"));
        Seconds(0.1f);
        story = StoryManager::Instance();
        ASSERT_NE(story, nullptr);
        story->SetCurrentPhase(Phase::SpawnGroupInForest);
        Seconds(0.1f);
        ASSERT_EQ(story->CurrentPhase(), Phase::KillMonstersInForest);
    }
    void TearDown() override {
        dv::Time::SetTimeScale(1);
        dv::Cursor::Reset();
        // A travel asked for here has its load waiting for a scene change the test never makes;
        // the next scene a test opens would restore it.
        LoadGameManager::SaveGamePath.clear();
        LoadGameManager::SceneLoaded = false;
    }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            engine.Step(1.0 / 60);
    }
    static void Kill(const char* id) {
        dv::GameObject* member = dv::GameObject::Find(id);
        ASSERT_NE(member, nullptr) << id;
        member->GetComponent<NPCController>()->SetHealth(0);
    }

    dv::Engine engine;
    StoryManager* story = nullptr;
};

TEST_F(ForestFight, ThePatrolAllFallenLosesTheGameWithTheSecondReason) {
    std::string reason;
    const auto token = StoryRequests::OnDeadReason().Add([&](const std::string& text) { reason = text; });
    Kill(ForestPatrol::Members[0]);
    Kill(ForestPatrol::Members[1]);
    Seconds(1.0f);
    EXPECT_FALSE(PlayerStats::Instance()->IsFailed) << "one still stands";
    Kill(ForestPatrol::Members[2]);
    Seconds(1.0f);
    EXPECT_TRUE(PlayerStats::Instance()->IsFailed);
    EXPECT_EQ(reason, HelpText::Instance()->GetTextFromDict("dead2"));
    EXPECT_FALSE(reason.empty());
    StoryRequests::OnDeadReason().Remove(token);
}

TEST_F(ForestFight, OnlyTheSurvivorIsKeptForTheCamp) {
    Kill(ForestPatrol::Members[0]);
    Kill(ForestPatrol::Members[2]);
    Seconds(0.2f);
    dv::GameObject* anchor = dv::GameObject::Find("GameManager");
    ASSERT_NE(anchor, nullptr);
    anchor->AddComponent<JumpToVilageAfterKillMonsters>();
    engine.Step(1.0 / 60);
    EXPECT_EQ(ForestPatrol::AlivedNames(), std::vector<std::string>{ForestPatrol::Members[1]});
    EXPECT_EQ(dv::GameObject::Find(ForestPatrol::Members[1]), nullptr) << "he left with the player";
    EXPECT_EQ(story->CurrentPhase(), Phase::SpawnGroupFromForestAfterVilage);
    ForestPatrol::AlivedNames().clear();
}

} // namespace
