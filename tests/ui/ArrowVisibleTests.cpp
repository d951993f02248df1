// The arrow on the bow: shown while the belt holds arrows for the bow in hand, hidden from the shot
// until the bow is at rest again, checked every half second of game time.
#include "ui/ArrowVisible.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "items/ItemsManager.h"
#include "items/Ranged.h"
#include "player/WeaponController.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Duskvane::ArrowVisible;
using Duskvane::ItemsManager;

// Builds a weapon controller with a bow in hand, an items manager with a belt, and a bow model
// that carries the component under test. A test fills the belt, switches the model on, lets time
// pass and reads whether the arrow's renderer is enabled. Animation events are handed to the
// component directly, so no animator has to run.
class BowArrow : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Time::SetTimeScale(1);
        dv::Scene& scene = engine.ActiveScene();
        scene.CreateGameObject("ItemsCollection");
        items = scene.CreateGameObject("ItemsManager")->AddComponent<ItemsManager>();
        dv::GameObject* rig = scene.CreateGameObject("Weapons");
        // Kept inactive while it is put together, so the controller has its camera before it
        // wakes.
        rig->SetActive(false);
        weapons = rig->AddComponent<Duskvane::WeaponController>();
        weapons->WeaponCamera = &scene.CreateGameObject("WeaponCamera")->GetTransform();
        rig->SetActive(true);
        auto* bow = scene.CreateGameObject("Bow", &ItemsManager::ItemsCollection())
                        ->AddComponent<Duskvane::Behaviour::Inventory::Types::Ranged>();
        bow->ID = "RangedBow";
        // The name of the ammunition ties the bow to the belt: ArrowsOnBelt adds items of this
        // same name.
        bow->Ammo = "AmmoArrow";
        weapons->SetActiveWeaponMesh(bow);

        model = scene.CreateGameObject("BowModel");
        // Stays inactive until a test switches it on, so the component has its arrow before it
        // wakes and the test decides when the checks begin.
        model->SetActive(false);
        dv::GameObject* arrowObject = scene.CreateGameObject("Arrow", &model->GetTransform());
        renderer = arrowObject->AddComponent<dv::MeshRenderer>();
        arrow = model->AddComponent<ArrowVisible>();
        arrow->arrowModel = arrowObject;
    }
    // The time scale is static and outlives the engine, and one of the tests sets it to 0.
    void TearDown() override { dv::Time::SetTimeScale(1); }

    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest step, so a product a little below a whole number does
        // not lose one. 0.6 seconds become 6 steps, just enough to pass one check.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i)
            engine.Step(0.1);
    }
    void ArrowsOnBelt(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(items->MoveToBelt(*ItemsManager::FindItemTemplate("AmmoArrow")));
    }
    /// The bow's animator naming one of its events.
    void Event(const char* name) {
        dv::AnimationEvent e;
        e.functionName = name;
        // The component must also report that it knows the event, so a misspelt name fails here.
        EXPECT_TRUE(arrow->OnAnimationEvent(e)) << name;
    }

    // Declared before the engine, so it also captures what is logged while the engine starts and
    // shuts down.
    DuskvaneTest::LogCapture quiet;
    dv::Engine engine;
    ItemsManager* items = nullptr;
    Duskvane::WeaponController* weapons = nullptr;
    dv::GameObject* model = nullptr;
    dv::MeshRenderer* renderer = nullptr;
    ArrowVisible* arrow = nullptr;
};

TEST_F(BowArrow, ShowsOnlyWhileTheBeltHoldsArrowsForTheBowInHand) {
    model->SetActive(true);
    Seconds(0.6);
    EXPECT_FALSE(renderer->Enabled()) << "no arrows on the belt";
    ArrowsOnBelt(2);
    Seconds(0.6);
    EXPECT_TRUE(renderer->Enabled());
    // The two arrows stay on the belt, so the empty hand is the one thing that changes.
    weapons->SetActiveWeaponMesh(nullptr);
    Seconds(0.6);
    EXPECT_FALSE(renderer->Enabled()) << "no bow in hand, no arrow it takes";
}

TEST_F(BowArrow, TheShotHidesItUntilTheBowRestsThenTheNextCheckShowsIt) {
    ArrowsOnBelt(3);
    model->SetActive(true);
    Seconds(0.6);
    ASSERT_TRUE(renderer->Enabled());
    Event("OnLaunchArrow");
    EXPECT_FALSE(renderer->Enabled()) << "gone with the shot at once";
    // Long enough for a check to run while the belt still holds arrows; without the memory of the
    // shot that check would show the arrow again.
    Seconds(1.0);
    EXPECT_FALSE(renderer->Enabled()) << "still drawing: the checks leave it as the shot left it";
    Event("OnStartIdle");
    // The rest event merely lifts the block; showing the arrow is left to the next check.
    EXPECT_FALSE(renderer->Enabled());
    Seconds(0.6);
    EXPECT_TRUE(renderer->Enabled());
}

TEST_F(BowArrow, TheChecksRunOnGameTimeAndStopWhileTheBowIsPutAway) {
    model->SetActive(true);
    Seconds(0.6);
    dv::Time::SetTimeScale(0);
    // An arrow is now there to be shown, so a check that ran in spite of the stopped time would
    // give itself away.
    ArrowsOnBelt(1);
    Seconds(2);
    EXPECT_FALSE(renderer->Enabled()) << "no check while the game stands still";
    dv::Time::SetTimeScale(1);
    // Time runs again, but the model is switched off before any step, so the hidden arrow below is
    // owed to the inactive object alone.
    model->SetActive(false);
    Seconds(1);
    EXPECT_FALSE(renderer->Enabled()) << "no check while put away";
    model->SetActive(true);
    // Switching the model on has to start the checks again, not just the first time.
    Seconds(0.6);
    EXPECT_TRUE(renderer->Enabled());
}

} // namespace
