// The camp's peaceful people in the game window: two sit at the fire on the ground by it, one
// walks up to it, the traders stand at their places; each figure is drawn (switching it off
// changes the picture) and stands or sits on the ground. With DUSKVANE_SHOTS naming a folder
// the picture is saved there to be looked at.
#include "characters/NonCombatantController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "tests/frontend/PictureProbe.h"
#include "tests/journeys/WindowedGame.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Duskvane::NonCombatantController;

class PeacefulVillagePicture : public DuskvaneTest::WindowedGame {
protected:
    void SetUp() override {
        Open("peaceful", "l1_vilage");
        if (IsSkipped() || HasFatalFailure()) return;
        Frames(2);
    }
    /// As a save restores one: its routine state written in before it first runs.
    NonCombatantController* Place(const std::string& name, const dv::Vector3& at, bool got, int index) {
        dv::GameObject* root = dv::Templates::Instantiate("NonCombatants/" + name);
        EXPECT_NE(root, nullptr) << name;
        if (!root) return nullptr;
        root->SetName(name);
        auto* npc = root->GetComponentInChildren<NonCombatantController>();
        const dv::Transform& point = npc->points[size_t(index)]->GetTransform();
        npc->GetTransform().SetPosition(got ? point.Position() : at);
        npc->GetTransform().SetRotation(point.Rotation());
        npc->gotPoint = got;
        npc->currentPointIndex = index;
        npc->endPointDate = Duskvane::GameTimeManager::Instance()->GameTime().AddSeconds(got ? 3000 : 0);
        return npc;
    }
    /// How much the picture changes at the figure's chest when its figure is not drawn.
    float Shows(NonCombatantController& npc, float chest) {
        const dv::Vector3 p =
            dv::Camera::Main()->WorldToScreenPoint(npc.GetTransform().Position() + dv::Vector3(0, chest, 0));
        const auto with = dv::test::AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 2);
        for (dv::Renderer* r : npc.GetGameObject().GetComponentsInChildren<dv::Renderer>())
            r->SetEnabled(false);
        Frames(1);
        const auto without = dv::test::AverageAround(frontEnd.Capture(), int(p.x), int(p.y), 2);
        npc.SetActive(true);
        Frames(1);
        return with.DistanceTo(without);
    }
    /// The height of the figure's hips above the ground below them.
    static float HipsAboveGround(const NonCombatantController& npc) {
        const dv::Transform* hips = nullptr;
        for (dv::Transform* t : npc.GetGameObject().GetComponentsInChildren<dv::Transform>())
            if (t->GetGameObject().Name() == "Hips") hips = t;
        if (!hips) return -1;
        return hips->Position().y - dv::Terrain::ActiveTerrain()->SampleHeight(hips->Position());
    }
};

TEST_F(PeacefulVillagePicture, VillagersSitAtTheCampFireAndWalkInTheCamp) {
    // The game's screens are put away: the picture is of the camp.
    for (dv::Canvas* canvas : engine->ActiveScene().FindObjectsOfType<dv::Canvas>())
        canvas->GetGameObject().SetActive(false);
    for (dv::Camera* other : dv::Camera::AllCameras())
        other->SetEnabled(false);
    dv::GameObject* eye = engine->ActiveScene().CreateGameObject("Eye");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({116.5f, 52.6f, 289.5f});
    eye->GetTransform().SetRotation(dv::Quaternion::Euler(12, 40, 0));
    auto* camera = eye->AddComponent<dv::Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 400;

    NonCombatantController* trader =
        Place("noncombatants_vilage_trader_1", {}, true, 1); // the fire's west seat
    NonCombatantController* villager = Place("noncombatants_vilage_regular_3", {}, true, 1); // its north seat
    NonCombatantController* walker = Place("noncombatants_vilage_trader_2", {127, 51, 291}, false, 1);
    ASSERT_TRUE(trader && villager && walker);
    Frames(150); // sat down; the third is on his way

    ASSERT_EQ(dv::Camera::Main(), camera);
    EXPECT_FALSE(walker->gotPoint) << "still walking";
    for (NonCombatantController* sitting : {trader, villager}) {
        SCOPED_TRACE(sitting->TemplateName());
        EXPECT_TRUE(sitting->gotPoint);
        EXPECT_EQ(sitting->animator->GetCurrentStateInfo(0).name, "Sitting");
        EXPECT_NEAR(HipsAboveGround(*sitting), 0.17f, 0.12f) << "sitting on the ground";
    }
    EXPECT_NEAR(HipsAboveGround(*walker), 0.95f, 0.15f) << "walking on the ground";

    if (const char* shots = std::getenv("DUSKVANE_SHOTS")) {
        std::string error;
        EXPECT_TRUE(frontEnd.SaveScreenshot(std::string(shots) + "/peaceful-camp-fire.png", error)) << error;
    }
    // Beside the walker's feet his blob shadow darkens the ground.
    const dv::Vector3 beside = walker->GetTransform().Position() + eye->GetTransform().Right() * 0.3f;
    const dv::Vector3 q = camera->WorldToScreenPoint(beside);
    const float lit = dv::test::AverageAround(frontEnd.Capture(), int(q.x), int(q.y), 1).Brightness();
    walker->projectorShadow->SetActive(false);
    Frames(1);
    const float bare = dv::test::AverageAround(frontEnd.Capture(), int(q.x), int(q.y), 1).Brightness();
    walker->projectorShadow->SetActive(true);
    EXPECT_LT(lit, bare - 5) << "his shadow";
    EXPECT_GT(Shows(*trader, 0.45f), 25) << "the trader at the fire is in sight";
    EXPECT_GT(Shows(*villager, 0.45f), 25) << "the villager at the fire is in sight";
    EXPECT_GT(Shows(*walker, 1.2f), 25) << "the walker is in sight";
}

} // namespace
