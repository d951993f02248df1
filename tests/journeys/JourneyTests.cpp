// The game as a player meets it, in a window: the menu's New game through the interface's real
// input, the forest reached with the player on his feet, and every exit of every location taken
// once, each arrival on the ground at the exit's jump point.
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "persistence/LoadGameManager.h"
#include "story/StoryManager.h"
#include "tests/frontend/PictureProbe.h"
#include "tests/journeys/WindowedGame.h"
#include "world/JumpPoints.h"
#include "world/JumpToLevel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace Duskvane;

class Journey : public DuskvaneTest::WindowedGame {
protected:
    // what is tested is where the player stands, not the picture
    void SetUp() override { Open("journey", "MainMenu", 480, 270); }
    /// Plays script lines whose frames count from the next frame.
    void Play(const std::string& lines) {
        std::string error;
        const std::string text = std::to_string(dv::Time::FrameCount() + 1) + " mouse 0 0\n" + lines;
        auto script = dv::AutomationScript::Parse(text, error, "journey");
        ASSERT_TRUE(script) << error;
        dv::AutomationRunner::Of(*engine).Load(*script, "journey");
    }
    /// Runs frames until the scene is `name` and its load has finished, at most `limit` frames.
    bool ArriveIn(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            engine->Step(1.0 / 60);
            if (dv::SceneManager::ActiveSceneName() == name && !LoadGameManager::SceneLoaded &&
                LoadGameManager::SaveGamePath.empty() && dv::GameObject::Find("PlayerRig"))
                return true;
        }
        return false;
    }
    /// The loading overlay's start button, pressed as a player does, then half a second on his feet.
    void StartAndSettle() {
        Play("+2 click LoadingCanvas/LoadGame/BtnStart\n");
        Frames(32);
    }
    /// Where the player stands now and whether that is on the ground near `expected`.
    void ExpectOnTheGroundAt(const dv::Vector3& expected, const std::string& where) {
        dv::GameObject* player = dv::GameObject::Find("PlayerRig");
        ASSERT_NE(player, nullptr) << where;
        const dv::Vector3 at = player->GetTransform().Position();
        const dv::Terrain* ground = dv::Terrain::ActiveTerrain();
        ASSERT_NE(ground, nullptr) << where;
        const float feet = at.y - 0.9f; // the body's origin is its middle, 1.8 tall
        EXPECT_NEAR(feet, ground->SampleHeight(at), 0.25f)
            << where << " at " << at.x << " " << at.y << " " << at.z;
        EXPECT_LT(std::hypot(at.x - expected.x, at.z - expected.z), 1.0f) << where;
        auto* body = player->GetComponent<dv::CharacterController>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsGrounded()) << where;
        EXPECT_EQ(dv::Time::TimeScale(), 1) << where << ": the game stayed frozen";
    }
};

TEST_F(Journey, NewGameFromTheMenuWakesThePlayerOnTheForestFloor) {
    Frames(10);
    Play("+10 click Canvas/MainMenu/BtnNewGame\n");
    ASSERT_TRUE(ArriveIn("l2_forest")) << "now in " << dv::SceneManager::ActiveSceneName();
    EXPECT_TRUE(fs::exists(dir / "saves" / "start.xml"));
    StartAndSettle();
    ExpectOnTheGroundAt({124, 0, 296}, "the forest after a new game");
    EXPECT_TRUE(dv::AutomationRunner::Of(*engine).Errors().empty());
}

TEST_F(Journey, EveryExitLeadsToItsJumpPointOnTheGround) {
    Frames(10);
    Play("+10 click Canvas/MainMenu/BtnNewGame\n");
    ASSERT_TRUE(ArriveIn("l2_forest"));
    StartAndSettle();
    // late in the story, when no exit is closed any more
    StoryManager::Instance()->SetCurrentPhase(StoryManager::StoryPhase(40));
    // every location's exits, each taken once, in an order that walks through all of them
    struct Leg {
        const char* from;
        const char* to;
    };
    const Leg legs[] = {
        {"l2_forest", "l1_vilage"},  {"l1_vilage", "l5_cave"},    {"l5_cave", "l1_vilage"},
        {"l1_vilage", "l3_swamp"},   {"l3_swamp", "l4_sawmill"},  {"l4_sawmill", "l2_forest"},
        {"l2_forest", "l4_sawmill"}, {"l4_sawmill", "l3_swamp"},  {"l3_swamp", "l1_vilage"},
        {"l1_vilage", "l4_sawmill"}, {"l4_sawmill", "l1_vilage"}, {"l1_vilage", "l2_forest"},
    };
    for (const Leg& leg : legs) {
        const std::string where = std::string(leg.from) + " -> " + leg.to;
        ASSERT_EQ(dv::SceneManager::ActiveSceneName(), leg.from) << where;
        JumpToLevel* exit = nullptr;
        for (JumpToLevel* e : engine->ActiveScene().FindObjectsOfType<JumpToLevel>())
            if (e->jumpingLocationName == leg.to) exit = e;
        ASSERT_NE(exit, nullptr) << where;
        const int point = exit->jumpPointIndex;
        // he walks into the exit's volume and says yes when asked
        dv::GameObject* player = dv::GameObject::Find("PlayerRig");
        ASSERT_NE(player, nullptr) << where;
        player->GetTransform().SetPosition(exit->GetTransform().Position());
        dv::GameObject* ask = nullptr;
        for (int i = 0; i < 20 && !(ask && ask->ActiveInHierarchy()); ++i) {
            Frames(1);
            ask = dv::GameObject::Find("AcceptJumpToLevel");
        }
        ASSERT_TRUE(ask && ask->ActiveInHierarchy()) << where << ": the exit did not ask";
        Play("+1 click AcceptJumpToLevel/Box/BtnOk\n");
        ASSERT_TRUE(ArriveIn(leg.to)) << where << ", now in " << dv::SceneManager::ActiveSceneName()
                                      << (dv::GameObject::Find("AcceptJumpToLevel") ? ", still asking" : "");
        const JumpPoints* points = JumpPoints::Instance();
        ASSERT_NE(points, nullptr) << where;
        ASSERT_NE(points->Point(point), nullptr) << where;
        const dv::Vector3 expected = points->Point(point)->Position();
        StartAndSettle();
        ExpectOnTheGroundAt(expected, where);
    }
}

} // namespace

namespace {

// Each place from the player's eye where a scene opens, with the colours its look must have.
TEST_F(Journey, EachSceneShowsItsLookFromThePlayersEye) {
    using dv::test::Average;
    using dv::test::Rgb;
    struct Look {
        const char* scene;
        std::function<void(const Rgb& sky, const Rgb& middle, const Rgb& ground)> check;
    };
    const Look looks[] = {
        {"MainMenu",
         [](const Rgb& sky, const Rgb&, const Rgb& ground) {
             EXPECT_GT(sky.r, sky.b) << "a dusk sky " << sky;
             EXPECT_TRUE(ground.Greenish()) << ground;
         }},
        {"l1_vilage",
         [](const Rgb& sky, const Rgb&, const Rgb& ground) {
             EXPECT_GT(sky.Brightness(), ground.Brightness() + 40) << sky << " over " << ground;
             EXPECT_TRUE(ground.Greenish()) << ground;
         }},
        {"l2_forest",
         [](const Rgb& sky, const Rgb&, const Rgb& ground) {
             EXPECT_GT(sky.Brightness(), ground.Brightness() + 40) << sky << " over " << ground;
             EXPECT_TRUE(ground.Greenish()) << ground;
         }},
        {"l3_swamp",
         [](const Rgb& sky, const Rgb& water, const Rgb&) {
             EXPECT_GT(sky.Brightness(), 120) << sky;
             EXPECT_TRUE(water.b > water.r + 10 && water.g > water.r + 10) << "water " << water;
         }},
        {"l4_sawmill",
         [](const Rgb& sky, const Rgb&, const Rgb& ground) {
             EXPECT_GT(sky.r, sky.b + 10) << "an evening sky " << sky;
             EXPECT_TRUE(ground.r > ground.b + 10 && ground.g > ground.b) << "dry earth " << ground;
         }},
        {"l5_cave",
         [](const Rgb& walls, const Rgb& middle, const Rgb& floor) {
             EXPECT_LT(walls.Brightness(), 60) << "dark rock " << walls;
             EXPECT_LT(middle.Brightness(), 90) << middle;
             EXPECT_GT(floor.r, floor.b + 5) << "torchlit floor " << floor;
         }},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.scene);
        ASSERT_TRUE(dv::SceneManager::LoadScene(look.scene));
        Frames(3);
        const dv::Texture2D picture = frontEnd.Capture();
        // clear of the display's controls: the middle of the top, of the centre, of the bottom
        look.check(Average(picture, 0.38f, 0.78f, 0.62f, 0.88f), Average(picture, 0.30f, 0.30f, 0.70f, 0.45f),
                   Average(picture, 0.35f, 0.03f, 0.65f, 0.15f));
    }
}

} // namespace
