/*
 * Checks the helpers the story steps share and the story templates of the locations. One fixture
 * builds a bare player rig for turning the player towards a target and for running a timed help
 * sequence; other tests cover a missing character and the pose curve of the wake-up camera. The
 * template tests create a fresh engine for each case, so the static StoryManager::Instance()
 * refers to the template just instantiated. Help and minimap requests are observed through the
 * static StoryRequests events, whose listeners refer to locals and are removed again.
 */
#include "story/StoryScript.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Templates.h"
#include "story/StoryManager.h"
#include "story/StoryRequests.h"
#include "story/WakeUpCamera.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Duskvane;

namespace {

struct RoutineHost : dv::Component {};

// A player root with the game manager under it, as the rig has them.
class PlayerScene : public ::testing::Test {
protected:
    void SetUp() override {
        root = engine.ActiveScene().CreateGameObject("PlayerRig");
        // TurnPlayerTowards takes just a target and no player; the test reads the result from this
        // object's parent, not from the GameManager object itself.
        dv::GameObject* anchor = engine.ActiveScene().CreateGameObject("GameManager", &root->GetTransform());
        anchor->AddComponent<GameManager>();
    }
    dv::Engine engine;
    dv::GameObject* root = nullptr;
};

TEST_F(PlayerScene, TurningTowardsATargetKeepsOnlyTheYawInZeroTo360) {
    struct Case {
        dv::Vector3 target;
        float yaw;
    };
    // Yaw counts from +z towards +x: {10, -3, 0} gives 90, and {-5, 0, 5} gives atan2(-5, 5) = -45
    // degrees, which becomes 315 after adding 360. The same root is turned in every case, so each
    // turn must set the yaw and not add to the last one.
    for (const Case& c : {Case{{0, 5, 10}, 0}, Case{{10, -3, 0}, 90}, Case{{0, 0, -10}, 180},
                          Case{{-10, 0, 0}, 270}, Case{{-5, 0, 5}, 315}}) {
        StoryScript::TurnPlayerTowards(c.target);
        const dv::Vector3 forward = root->GetTransform().Rotation() * dv::Vector3{0, 0, 1};
        EXPECT_NEAR(forward.y, 0, 1e-4) << "no pitch towards a target above or below";
        const float yaw = std::fmod(std::atan2(forward.x, forward.z) * 57.29578f + 360.0f, 360.0f);
        // The 0.01 shift takes care of the wrap: a yaw of 359.999 where 0 is expected becomes
        // 0.009 and is compared with 0.01, instead of being 360 degrees out.
        EXPECT_NEAR(std::fmod(yaw + 0.01f, 360.0f), c.yaw + 0.01f, 0.05f) << c.target.x << ", " << c.target.z;
    }
}

TEST_F(PlayerScene, AHelpSequenceShowsEachKeyForItsTimeThenHidesEverything) {
    std::vector<std::string> shown;
    int hidden = 0;
    auto show = StoryRequests::OnShowHelpText().Add([&](const std::string& text) { shown.push_back(text); });
    auto hide = StoryRequests::OnHideAllHelpText().Add([&] { ++hidden; });
    LogCapture log(dv::LogLevel::Error); // no display in this scene to show the texts
    auto* host = engine.ActiveScene().CreateGameObject("Host")->AddComponent<RoutineHost>();
    std::vector<StoryScript::HelpStep> steps{{"help1", 1.0f}, {"help2", 0.5f}};
    host->StartRoutine(StoryScript::HelpSequence(std::move(steps), true));
    EXPECT_EQ(hidden, 1) << "hide first";
    EXPECT_EQ(shown.size(), 1u);
    for (int i = 0; i < 9; ++i)
        engine.Step(0.1);
    EXPECT_EQ(shown.size(), 1u) << "the first text stays its second";
    // Two steps, since ten additions of 0.1 may fall just short of 1.0; at 1.1 seconds the first
    // text's time is surely over.
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(shown.size(), 2u);
    // 0.6 seconds outlast the second text's 0.5, and then comes the closing hide.
    for (int i = 0; i < 6; ++i)
        engine.Step(0.1);
    EXPECT_EQ(hidden, 2);
    StoryRequests::OnShowHelpText().Remove(show);
    StoryRequests::OnHideAllHelpText().Remove(hide);
}

TEST(StoryScriptCharacters, ACharacterNotInTheSceneIsAbsentAndNotAlive) {
    dv::Engine engine;
    EXPECT_EQ(StoryScript::FindCharacter("npc_people_comendant"), nullptr);
    // A lookup that found nobody can be passed on as it is; null counts as not alive.
    EXPECT_FALSE(StoryScript::IsAlive(nullptr));
}

TEST(WakeUp, TheCameraRisesFromLyingToStandingAndEndsLookingAhead) {
    float lastHeight = -1;
    // Twenty additions of 0.05 can land slightly above 1, so the bound leaves room for the last
    // sample.
    for (float t = 0; t <= 1.0001f; t += 0.05f) {
        float height = 0, pitch = 0;
        WakeUpCamera::Pose(t, 0.25f, 0.9f, 1.6f, height, pitch);
        EXPECT_GE(height, lastHeight - 1e-5f) << "never sinks back, at " << t;
        lastHeight = height;
    }
    float height = 0, pitch = 0;
    WakeUpCamera::Pose(0, 0.25f, 0.9f, 1.6f, height, pitch);
    EXPECT_FLOAT_EQ(height, 0.25f);
    EXPECT_LT(pitch, -45) << "lying, he looks at the sky";
    WakeUpCamera::Pose(1, 0.25f, 0.9f, 1.6f, height, pitch);
    EXPECT_FLOAT_EQ(height, 1.6f);
    EXPECT_NEAR(pitch, 0, 1e-4);
}

// Each location's story template gives the scene one story manager whose every behaviour is bound.
TEST(StoryTemplates, EveryLocationBindsEveryPhaseBehaviour) {
    for (const char* location : {"Village", "Forest", "Swamp", "Sawmill", "Cave"}) {
        dv::Engine engine;
        LogCapture log(dv::LogLevel::Warning);
        ASSERT_NE(dv::Templates::Instantiate(std::string("Story/") + location + "Story"), nullptr)
            << location;
        StoryManager* story = StoryManager::Instance();
        ASSERT_NE(story, nullptr) << location;
        EXPECT_NE(story->pickMedAndPipe.Get(), nullptr) << location;
        EXPECT_NE(story->lastSpeakWithSwampLeader.Get(), nullptr) << location;
        EXPECT_FALSE(story->pickMedAndPipe.Get()->ActiveSelf()) << location << ": off until its phase";
        EXPECT_EQ(log.CountLevel(dv::LogLevel::Error), 0) << location << ": " << log.All();
    }
}

} // namespace

// Away from the village, a phase whose talk is in the village points the minimap at the way there
// and does nothing else in that location.
TEST(StoryTemplates, AwayFromTheVillageItsPhasesPointAtTheWayThere) {
    using Phase = StoryManager::StoryPhase;
    for (const char* location : {"Forest", "Swamp", "Sawmill", "Cave"}) {
        for (Phase phase : {Phase::FindingTraderItems, Phase::DialogWithComendant, Phase::ForestGroupMeeting,
                            Phase::SpeakWithCommendantAfterKillMonsters}) {
            dv::Engine engine;
            LogCapture quiet(dv::LogLevel::Warning); // the bare template has no managers around it
            ASSERT_NE(dv::Templates::Instantiate(std::string("Story/") + location + "Story"), nullptr);
            dv::GameObject* way = dv::GameObject::Find("WayToVillage");
            ASSERT_NE(way, nullptr) << location;
            std::vector<std::optional<dv::Vector3>> targets;
            const auto token = StoryRequests::OnMinimapTarget().Add(
                [&](std::optional<dv::Vector3> t) { targets.push_back(t); });
            StoryManager::Instance()->SetCurrentPhase(phase);
            // Five frames give a behaviour that repeats its request the chance to do so; the count
            // of exactly 1 below would then fail.
            for (int i = 0; i < 5; ++i)
                engine.Step(1.0 / 60);
            // Removed before the fatal checks, because a failing ASSERT returns from the test at
            // once and would leave a listener referring to a dead local.
            StoryRequests::OnMinimapTarget().Remove(token);
            const std::string what = std::string(location) + " in phase " + std::to_string(int(phase));
            ASSERT_EQ(targets.size(), 1u) << what << ": one pointing, then nothing more";
            ASSERT_TRUE(targets[0].has_value()) << what;
            EXPECT_LT(dv::Vector3::Distance(*targets[0], way->GetTransform().Position()), 1e-3f) << what;
        }
    }
}
