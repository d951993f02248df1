// What automation scripts find in the game: "nearest:ID" is the living character of that id
// nearest the player, so a script goes after the next monster of a pack, not a dead one.
#include "characters/NPCController.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "player/PlayerStats.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/GameInTestFolder.h"
#include "ui/ConsoleAutomation.h"
#include "ui/ConsoleCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Duskvane;

// Evaluates automation script conditions against the loaded forest scene to see which object a
// "nearest:" name stands for. SetUp loads the scene, lets it run a few frames and connects the
// runner to the game. The test then spawns wolves through the console, kills them one after
// another, and has Holds parse and evaluate a one-line script after each change.
class AutomationInTheForest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dv::SceneManager::LoadScene("l2_forest"));
        Frames(6);
        ASSERT_NE(PlayerStats::Instance(), nullptr);
        ConnectAutomation(runner);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }
    /// A wolf `ahead` metres east of the player.
    NPCController* Wolf(float ahead) {
        // The player's position is read again on each call. With y and z copied from it, `ahead`
        // is also the distance at which the wolf is spawned.
        const dv::Vector3 at = dv::GameObject::Find("PlayerRig")->GetTransform().Position();
        const std::string line = "spawn WolfInForest " + std::to_string(at.x + ahead) + " " +
                                 std::to_string(at.y) + " " + std::to_string(at.z);
        EXPECT_TRUE(ConsoleCommands::Run(line).ok) << line;
        NPCController* made = nullptr;
        // The name is not enough, since the scene's own wolf and earlier spawns share it, so the
        // match is by x within half a metre. Wolves at 14 and 4 metres lie too far apart to be
        // mixed up.
        for (NPCController* npc : engine.ActiveScene().FindObjectsOfType<NPCController>(true))
            if (npc->GetGameObject().Name() == "WolfInForest" &&
                std::abs(npc->GetTransform().Position().x - (at.x + ahead)) < 0.5f)
                made = npc;
        EXPECT_NE(made, nullptr);
        return made;
    }
    /// The condition now, as a script's check sees it.
    bool Holds(const std::string& condition) {
        std::string error, now;
        const auto script = dv::AutomationScript::Parse("1 check " + condition, error);
        EXPECT_TRUE(script) << error;
        // A failed parse stops here before commands[0] is touched. A condition that gives no value
        // counts as false, so an EXPECT_FALSE on Holds does not tell "no" from "cannot be
        // evaluated".
        return script && runner.Evaluate(script->commands[0].condition, now).value_or(false);
    }

    // Must be declared before `game`, which is built from its path. Members are destroyed in
    // reverse order, so the folder also outlives the game that uses it.
    TempDir dir;
    dv::Engine engine;
    DuskvaneTest::GameInTestFolder game{dir.path};
    dv::AutomationRunner runner;
};

TEST_F(AutomationInTheForest, NearestFindsTheLivingCharacterOfTheIdClosestToThePlayer) {
    for (NPCController* npc : engine.ActiveScene().FindObjectsOfType<NPCController>(true))
        if (npc->GetGameObject().Name() == "WolfInForest") npc->SetHealth(0); // the story's own wolf
    EXPECT_FALSE(Holds("exists nearest:WolfInForest"));
    // The far wolf is spawned first, so a lookup that took the first one made would get the one at
    // 14 metres and fail the 6 metre check.
    NPCController* far = Wolf(14);
    NPCController* near = Wolf(4);
    ASSERT_TRUE(far && near);
    EXPECT_TRUE(Holds("near nearest:WolfInForest PlayerRig 6")) << "the one four metres off";
    EXPECT_TRUE(Holds("exists nearest:WolfInForest/AutoRotatePoint"));
    // Now the nearest living wolf is 14 metres off: outside 6, inside 16. The pair of checks pins
    // down which wolf was chosen.
    near->SetHealth(0);
    EXPECT_FALSE(Holds("near nearest:WolfInForest PlayerRig 6")) << "not the dead one";
    EXPECT_TRUE(Holds("near nearest:WolfInForest PlayerRig 16")) << "the other";
    far->SetHealth(0);
    EXPECT_FALSE(Holds("exists nearest:WolfInForest"));
    EXPECT_TRUE(Holds("exists WolfInForest")) << "the bodies still lie there";
    EXPECT_FALSE(Holds("exists nearest:PlayerRig")) << "only characters";
}

} // namespace
