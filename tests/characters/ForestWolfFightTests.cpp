// The first fight of the game as the forest loads it: the story spawns the wolf, the player holds the
// pipe he found there (worn to 0.6) with the health the bandage left him, and swings the way a player
// does, with the automatic aim or aiming himself, while the wolf runs in and bites by its own AI on
// the forest's navigation mesh.
#include "ForestFight.h"

#include "characters/NPCController.h"
#include "core/GameLayers.h"
#include "core/GameSettings.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "player/WeaponController.h"
#include "story/StoryManager.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using namespace Duskvane;
using Item = Behaviour::Inventory::Types::Item;

/// Where the player points the middle of his view.
enum class Aim {
    Automatic, ///< he leaves the view alone; the automatic aim locks the wolf's body when it comes
    Feet,      ///< himself, low: at the point the wolf stands on
};

struct FightCase {
    const char* name;
    Aim aim;
};

void PrintTo(const FightCase& c, std::ostream* os) {
    *os << c.name;
}

class WolfInTheForest : public ::testing::TestWithParam<FightCase> {
protected:
    WolfInTheForest()
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Time::SetTimeScale(1);
    }
    ~WolfInTheForest() override {
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
        GameSettings::OnAutoaimEnabledChanged().Clear();
        dv::Cursor::Reset();
    }

    void SetUp() override {
        GameSettings::SetAutoaimByDistanceEnabled(GetParam().aim == Aim::Automatic);
        DuskvaneTest::LoadTheForestAt(engine, StoryManager::StoryPhase::EnemySpawn);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(StoryManager::Instance()->CurrentPhase(), StoryManager::StoryPhase::BetweenForestAndCamp);
        dv::GameObject* found = dv::GameObject::Find("WolfInForest");
        ASSERT_NE(found, nullptr) << "the story spawned no wolf";
        wolf = found->GetComponent<NPCController>();
        ASSERT_NE(wolf.Get(), nullptr);

        stats = PlayerStats::Instance();
        weapons = WeaponController::Instance();
        move = MoveControl::Instance();
        ASSERT_NE(stats, nullptr);
        ASSERT_NE(weapons, nullptr);
        ASSERT_NE(move, nullptr);
        stats->SetHealth(45); // 25 at the start and the bandage's 20
        DuskvaneTest::HoldThePipe(0.6f);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0 / 60);
    }

    /// Turns the body and tilts the camera so that the middle of the view falls on `point`.
    void LookAt(const dv::Vector3& point) {
        dv::Transform& body = *move->movedTransform;
        const dv::Vector3 eye = move->rotatedCamera->Position();
        const dv::Vector3 to = point - eye;
        const float yaw = std::atan2(to.x, to.z) * dv::Mathf::Rad2Deg;
        body.SetEulerAngles({0, yaw, 0});
        move->CameraRotationXAngle = -std::atan2(to.y, std::hypot(to.x, to.z)) * dv::Mathf::Rad2Deg;
        move->UpdateCameraRotation();
    }

    float FlatDistanceToWolf() const {
        dv::Vector3 to = wolf->GetTransform().Position() - move->movedTransform->Position();
        to.y = 0;
        return to.Magnitude();
    }

    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
    dv::Engine engine;
    dv::Handle<NPCController> wolf;
    PlayerStats* stats = nullptr;
    WeaponController* weapons = nullptr;
    MoveControl* move = nullptr;
};

TEST_P(WolfInTheForest, TheWolfComesBitesAndFallsToAFewBlowsOfThePipe) {
    const Aim aim = GetParam().aim;
    std::set<std::string> wolfStates;
    int swings = 0, frames = 0;
    // Up to 40 seconds: the wolf crosses the clearing, then the player swings whenever the pipe is
    // ready and the wolf stands within a stride of him.
    for (; frames < 60 * 40 && wolf->Health() > 0 && stats->Health() > 0; ++frames) {
        if (aim == Aim::Feet) LookAt(wolf->GetTransform().Position());
        if (FlatDistanceToWolf() < 2.2f && weapons->TimeNextAttack() == 0) {
            weapons->ActionAttack();
            swings += weapons->TimeNextAttack() > 0;
        }
        Frames(1);
        if (auto* animator = wolf->GetGameObject().GetComponentInChildren<dv::Animator>())
            wolfStates.insert(animator->GetCurrentStateInfo(0).name);
    }
    EXPECT_EQ(wolf->Health(), 0) << "after " << swings << " swings and " << frames << " frames";
    EXPECT_LE(swings, 6) << "four blows of 7 kill it; a swing or two may fall short while it runs in";
    EXPECT_GE(stats->Health(), 15) << "a fair fight for a newcomer";
    EXPECT_LE(stats->Health(), 40) << "the wolf bites";
    EXPECT_TRUE(wolfStates.count("Attack") || wolfStates.count("Attack2")) << "its blows play";

    std::string after;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        if (auto* animator = wolf->GetGameObject().GetComponentInChildren<dv::Animator>())
            after = animator->GetCurrentStateInfo(0).name;
    }
    ASSERT_TRUE(wolf);
    EXPECT_TRUE(after == "Death1" || after == "Death2") << "it plays its death, not " << after;
    EXPECT_EQ(wolf->colliderForDialogAndHit->GetGameObject().Layer(), dv::Layers::NameToLayer("Corpse"));
    EXPECT_GT(stats->ScoresToNextLevel() + stats->Level(), 1) << "the kill paid its experience";
}

INSTANTIATE_TEST_SUITE_P(ThePlayerAims, WolfInTheForest,
                         ::testing::Values(FightCase{"WithTheAutomaticAim", Aim::Automatic},
                                           FightCase{"AtItsFeet", Aim::Feet}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
