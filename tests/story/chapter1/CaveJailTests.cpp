// The cave jail of chapter one as the game loads it: the commandant comes to the prisoner, who
// stands still facing him until they have talked.
#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "player/MoveControl.h"
#include "story/StoryManager.h"
#include "story/StoryScript.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Duskvane::StoryManager;
using Phase = StoryManager::StoryPhase;

TEST(CaveJail, TheCommandantComesAndThePrisonerIsHeldFacingHim) {
    Duskvane::GameLayers::Install();
    dv::Physics::ResetSettings();
    dv::Time::SetTimeScale(1);
    dv::Engine engine;
    ASSERT_TRUE(dv::SceneManager::LoadScene("l5_cave"));
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0 / 60);
    StoryManager* story = StoryManager::Instance();
    ASSERT_NE(story, nullptr);
    story->SetCurrentPhase(Phase::SpawnNPCInCave);
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0 / 60);

    EXPECT_EQ(story->CurrentPhase(), Phase::BlockPlayerInCave);
    dv::GameObject* commandant = dv::GameObject::Find("npc_people_comendant");
    ASSERT_NE(commandant, nullptr);
    EXPECT_FALSE(story->caveJail.Get()->ActiveSelf()) << "the spawn is done once";
    EXPECT_TRUE(story->blockPlayerInCave.Get()->ActiveSelf());
    Duskvane::MoveControl* move = Duskvane::MoveControl::Instance();
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->BlockingMove());

    // The player's root faces the commandant (about the vertical only).
    dv::Transform* root = Duskvane::StoryScript::PlayerRoot();
    ASSERT_NE(root, nullptr);
    const dv::Vector3 forward = root->Rotation() * dv::Vector3{0, 0, 1};
    dv::Vector3 toHim = commandant->GetTransform().Position() - root->Position();
    toHim.y = 0;
    const float cosine = (forward.x * toHim.x + forward.z * toHim.z) / std::max(1e-4f, toHim.Magnitude());
    EXPECT_GT(cosine, 0.98f);

    // Switching the behaviour off frees him again.
    story->blockPlayerInCave.Get()->SetActive(false);
    EXPECT_FALSE(move->BlockingMove());
    dv::Cursor::Reset();
}

} // namespace
