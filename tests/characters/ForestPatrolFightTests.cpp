// The patrol's fight in the forest as the story sets it up: the captain, his two soldiers and the
// player against the three forest monsters, each side by its real AI on the forest's navigation
// mesh, the player with the shipped rig swinging the pipe at the monster in the middle of his view.
#include "ForestFight.h"

#include "characters/NPCController.h"
#include "core/GameLayers.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "player/WeaponController.h"
#include "story/StoryManager.h"
#include "story/chapter1/ForestPatrol.h"
#include "story/chapter1/ForestPatrolPhases.h"
#include "ui/ConsoleAutomation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Duskvane;
using Item = Behaviour::Inventory::Types::Item;

class PatrolFight : public ::testing::Test {
protected:
    void SetUp() override {
        DuskvaneTest::LoadTheForestAt(engine, StoryManager::StoryPhase::SpawnGroupInForest);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(StoryManager::Instance()->CurrentPhase(), StoryManager::StoryPhase::KillMonstersInForest);
        // The march from the forest's edge is long and uneventful: the patrol starts at its posts.
        const dv::Vector3 posts[] = {SpawnGroupInForest::CaptainGuard, SpawnGroupInForest::SoldierFirstGuard,
                                     SpawnGroupInForest::SoldierSecondGuard};
        for (size_t i = 0; i < ForestPatrol::Members.size(); ++i) {
            dv::GameObject* member = dv::GameObject::Find(ForestPatrol::Members[i]);
            ASSERT_NE(member, nullptr) << ForestPatrol::Members[i];
            ASSERT_TRUE(member->GetComponent<dv::NavMeshAgent>()->Warp(posts[i]));
        }
        stats = PlayerStats::Instance();
        weapons = WeaponController::Instance();
        move = MoveControl::Instance();
        ASSERT_TRUE(stats && weapons && move);
        move->movedTransform->SetPosition(SpawnGroupInForest::CaptainGuard + dv::Vector3{0, 1, 2});
        dv::Cursor::SetLocked(true);
        stats->SetHealth(85); // as he comes from the camp, healed by the trader's bandages
        DuskvaneTest::HoldThePipe(0.9f);
    }
    void TearDown() override { dv::Cursor::Reset(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0 / 60);
    }

    dv::Engine engine;
    PlayerStats* stats = nullptr;
    WeaponController* weapons = nullptr;
    MoveControl* move = nullptr;
};

// The player plays it as the chapter's journey does: he walks up to a monster, turns the view onto
// it and clicks, again and again until it lies still, first the big one and then the others. The
// monsters he strikes stay on him to the end.
TEST_F(PatrolFight, EverySwingAtTheMonsterInTheCrossStrikesItAndThePlayerComesOutHurtButAlive) {
    const char* text = R"(
1 repeat until alive:npc_monster_forest_2 == 0 timeout 60
+0 walk-to npc_monster_forest_2 within 1.8 timeout 20
+0 look-at npc_monster_forest_2/AutoRotatePoint timeout 5
+0 mousedown
+1 mouseup
+30 end
+0 repeat until alive:npc_monster_forest_1 == 0 timeout 90
+0 walk-to npc_monster_forest_1 within 1.8 timeout 20
+0 look-at npc_monster_forest_1/AutoRotatePoint timeout 5
+0 mousedown
+1 mouseup
+30 end
)";
    std::string error;
    const std::optional<dv::AutomationScript> script = dv::AutomationScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    dv::AutomationRunner& runner = dv::AutomationRunner::Of(engine);
    ConnectAutomation(runner);
    runner.Load(*script);

    const dv::Transform* player = move->movedTransform.Get();
    int swings = 0, struck = 0;
    std::vector<dv::EventToken> tokens;
    std::vector<NPCController*> monsters;
    for (NPCController* npc : engine.ActiveScene().FindObjectsOfType<NPCController>())
        if (npc->Id().rfind("npc_monster_forest", 0) == 0) monsters.push_back(npc);
    ASSERT_EQ(monsters.size(), 3u);
    for (NPCController* monster : monsters)
        tokens.push_back(monster->HitedDamage.Add(
            [&struck, monster, player] { struck += monster->LastHitDamageEntity() == player; }));
    for (int frame = 0; frame < 60 * 150 && !runner.Finished() && stats->Health() > 0; ++frame) {
        const bool ready = weapons->TimeNextAttack() == 0;
        Frames(1);
        swings += ready && weapons->TimeNextAttack() > 0;
    }
    for (size_t i = 0; i < monsters.size(); ++i)
        monsters[i]->HitedDamage.Remove(tokens[i]);

    EXPECT_TRUE(runner.Failure().empty()) << runner.Failure();
    EXPECT_GE(stats->Health(), 15) << "a fair fight beside the patrol";
    EXPECT_LE(stats->Health(), 70) << "the monsters bite";
    EXPECT_GE(swings, 4);
    EXPECT_EQ(struck, swings) << "a swing that met a soldier first struck nothing";
}

} // namespace
