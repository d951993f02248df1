// What the player's look does, in a location built from the shipped templates (the location
// managers, the player's rig and the display) with people spawned from their own templates: the
// action button offered by what is in the middle of the view, the automatic aim's lock and the
// held weapon's ammunition counter.
#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "characters/PeopleController.h"
#include "core/GameLayers.h"
#include "core/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/LandedPlant.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"
#include "player/WeaponController.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "text/UIText.h"
#include "ui/AimColliderScaler.h"
#include "ui/CrossView.h"
#include "ui/EnemyAutoFinder.h"
#include "ui/GameUIManager.h"
#include "ui/RayCastManager.h"
#include "ui/RotateToEnemy.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Duskvane;

// Assembles a playable location from templates and checks what the player's view leads to. A test
// places items or characters, turns the body and camera, and steps frames of 1/50 s so the ray,
// the aim search and the display can react. Their results are then read from the singletons:
// RayCastManager for what is hit, EnemyAutoFinder for the lock, RotateToEnemy for the turning and
// GameUIManager for button and counter. Waits are counted in frames and have to outlast the search
// interval. Loops clear the lock before destroying its character, so that no round inherits one.
class Targeting : public ::testing::Test {
protected:
    Targeting()
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        // Runs after both variables are set, so paths and preferences are looked up again inside
        // the temporary directory. The time scale is static and may have been left at zero by
        // another test.
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Time::SetTimeScale(1);
    }
    ~Targeting() override {
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
        // The event is static and outlives the scene. Its listeners are dropped here, before the
        // engine member and its objects are destroyed.
        GameSettings::OnAutoaimEnabledChanged().Clear();
    }

    void SetUp() override {
        DuskvaneTest::LogCapture quiet; // the rig's sounds and the spawner talk about a scene without audio
        dv::NavMesh::SetCacheDirectory(dir.path);
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* floor = scene.CreateGameObject("Floor");
        // The box is one unit thick, so its centre at -0.5 puts the walking surface at height 0.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<dv::BoxCollider>()->size = {60, 1, 60};
        ASSERT_NE(dv::Templates::Instantiate("Game/LocationManagers"), nullptr);
        dv::GameObject* stats = scene.CreateGameObject("PlayerManagers");
        // Kept inactive until the stamina parameter is assigned, so PlayerStats does not start
        // without it.
        stats->SetActive(false);
        stats->AddComponent<PlayerStats>()->staminaParameter =
            stats->AddComponent<Player::StaminaParameter>();
        stats->SetActive(true);
        // The rig comes after the managers and the stats, and the display after the rig, so that
        // each finds the earlier ones in the scene.
        rig = dv::Templates::Instantiate("Player/PlayerRig", {0, 0.95f, 0}, dv::Quaternion::identity());
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(dv::Templates::Instantiate("UI/HUD"), nullptr);
        input = &dv::InputSystem::Of(engine);
        // A few frames let the new objects start before a test uses them.
        Frames(3);
        ui = GameUIManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
    // The cache lies in the temporary directory, which is about to disappear, so the static
    // setting must not keep pointing there.
    void TearDown() override { dv::NavMesh::SetCacheDirectory({}); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0 / 50);
    }
    /// Turns the player to look along the yaw (degrees; 0 looks along +z) and level.
    void Look(float yaw) {
        rig->GetTransform().SetEulerAngles({0, yaw, 0});
        // The pitch is kept as a number apart from the transform, and takes effect only through
        // UpdateCameraRotation.
        MoveControl::Instance()->CameraRotationXAngle = 0;
        MoveControl::Instance()->UpdateCameraRotation();
    }
    // Gives null both when nothing was spawned and when the character is not a person, so callers
    // assert the result.
    PeopleController* Spawn(const std::string& id, const dv::Vector3& at) {
        return dynamic_cast<PeopleController*>(SpawnCharacter(id, at));
    }
    /// A person or beast from its template, turned towards the player at the origin, not aggressive.
    NPCController* SpawnCharacter(const std::string& id, const dv::Vector3& at) {
        dv::GameObject* go = NPCSpawner::Instance()->SpawnSingleCharacter(
            id, at, {0, 180, 0}, nullptr, {}, nullptr, {}, dv::Quaternion::identity(), 0, nullptr, -1, false,
            0, -1);
        return go ? go->GetComponent<NPCController>() : nullptr;
    }
    /// Turns the body and tilts the camera so that the middle of the view falls on `point`.
    void LookAt(const dv::Vector3& point) {
        MoveControl* move = MoveControl::Instance();
        // Measured from the camera and not from the body, whose origin lies at another height and
        // would give a wrong pitch.
        const dv::Vector3 to = point - dv::Camera::Main()->GetTransform().Position();
        move->movedTransform->SetEulerAngles({0, std::atan2(to.x, to.z) * dv::Mathf::Rad2Deg, 0});
        // Looking up is negative. A point one unit ahead and one unit above the camera gives -45
        // degrees; one straight to the right gives a yaw of 90 and a pitch of 0.
        move->CameraRotationXAngle = -std::atan2(to.y, std::hypot(to.x, to.z)) * dv::Mathf::Rad2Deg;
        move->UpdateCameraRotation();
    }
    // Recognises the lock by the cross's colour, and answers false when there is no cross or no
    // image.
    static bool CrossLocked() {
        const UI::CrossView* cross = UI::CrossView::Instance();
        return cross && cross->crossImage && cross->crossImage->color == cross->colorAimLocked;
    }
    // The id names a template under Items/. The layer and a box of 0.4 units are set here, so the
    // look has a known shape to hit whatever the template brings.
    Behaviour::Inventory::Types::Item* GroundItem(const char* id, const dv::Vector3& at) {
        dv::GameObject* go =
            dv::Templates::Instantiate(std::string("Items/") + id, at, dv::Quaternion::identity());
        go->SetLayer(GameLayers::Items);
        go->AddComponent<dv::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        return go->GetComponent<Behaviour::Inventory::Types::Item>();
    }
    std::string ActionLabel() const {
        return ui->actionButton.Get()
            ->GetGameObject()
            .GetTransform()
            .Find("Text")
            ->GetGameObject()
            .GetComponent<dv::Text>()
            ->text;
    }
    static std::string UiText(const char* key) { return UIText::Instance()->GetTextFromDict(key); }

    // Destroyed in reverse order: first the engine, then the variables, and the directory last,
    // when nothing uses it any more.
    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
    dv::Engine engine;
    dv::GameObject* rig = nullptr;
    dv::InputSystem* input = nullptr;
    GameUIManager* ui = nullptr;
};

TEST_F(Targeting, LookingAtAnItemOffersPickingItUpAndTheKeyPicksItThenATalkablePersonOffersTalk) {
    auto* item = GroundItem("bangage", {0, 1.55f, 1.8f});
    PeopleController* trader = Spawn("npc_people_trader", {2.2f, 0, 0});
    ASSERT_NE(trader, nullptr);
    Look(0);
    Frames(2);
    ASSERT_TRUE(ui->ActionButtonVisible());
    EXPECT_EQ(ActionLabel(), UiText("actionPick"));
    // Without this check, a missing text could make both sides of the comparison above the same
    // placeholder, and the test would pass.
    EXPECT_NE(ActionLabel(), UIText::missingText);
    dv::Handle<Behaviour::Inventory::Types::Item> picked(item);
    // The key is held for one frame and then released, which gives a single press.
    input->InjectKey(dv::KeyCode::E, true);
    Frames(1);
    input->InjectKey(dv::KeyCode::E, false);
    Frames(2);
    const auto& bag = ItemsManager::Instance()->ItemsInInventory.ItemsInBag;
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag.front().Get()->ID, "bangage");
    EXPECT_FALSE(ui->ActionButtonVisible()) << "nothing is in reach once the item is in the bag";

    Look(90); // the trader stands 2.2 units to the right
    Frames(2);
    // Asserted first, so a trader unwilling to talk is not mistaken for a fault of the button.
    ASSERT_TRUE(trader->CapableDialog());
    ASSERT_TRUE(ui->ActionButtonVisible());
    EXPECT_EQ(ActionLabel(), UiText("actionSpeak"));
}

TEST_F(Targeting, APersonWhoCannotTalkOrAFightingOneOffersNothing) {
    PeopleController* raider = Spawn("npc_people_enemy_cave_1", {0, 0, 2});
    ASSERT_NE(raider, nullptr);
    // Keeps the aim from turning the view to the nearby raider, so the player's own look decides
    // what is hit.
    GameSettings::SetAutoaimByDistanceEnabled(false);
    Look(0);
    Frames(3);
    EXPECT_FALSE(ui->ActionButtonVisible());
    // The ray does reach the raider. The missing button therefore comes from who is hit, not from
    // a look that misses.
    EXPECT_EQ(RayCastManager::Instance()->HitObject.Get()->GetComponentInParent<PeopleController>(), raider);
}

TEST_F(Targeting, LookingAwayHidesTheOfferOnTheNextFrameAndNotAgainAfterIt) {
    GroundItem("bangage", {0, 1.55f, 1.8f});
    Look(0);
    Frames(2);
    ASSERT_TRUE(ui->ActionButtonVisible());
    Look(180);
    Frames(1);
    EXPECT_FALSE(ui->ActionButtonVisible());
    // No ended focus may be left waiting, or a later frame could hide the button that is shown
    // next.
    EXPECT_FALSE(RayCastManager::Instance()->endFocus.has_value());
    // A story trigger shows the button for something else: the ray leaves it alone.
    ui->ShowActionButton(GameUIManager::ActionType::CloseHatch, [] {});
    // Nothing is in view during these frames. Hiding on every empty frame, instead of once when
    // the focus is lost, would remove the button.
    Frames(3);
    EXPECT_TRUE(ui->ActionButtonVisible());
}

TEST_F(Targeting, AnUnripeCropTellsItsTimeLeftAndARipeOneIsHarvestedByTheActionButton) {
    GameTimeManager* clock = GameTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    // Taken before planting, as the fixed point from which the later clock time is counted.
    const DateTime planted = clock->GameTime();
    dv::GameObject* go = dv::Templates::Instantiate("Items/Plants/landed_plant_food_start_game",
                                                    {0, 1.45f, 1.8f}, dv::Quaternion::identity());
    ASSERT_NE(go, nullptr);
    auto* crop = go->GetComponent<LandedPlant>();
    crop->Planting();
    // Read now, because the harvest removes the crop and its fields with it.
    const int harvest = crop->countDroped;
    Look(0);
    Frames(2);
    EXPECT_FALSE(ui->ActionButtonVisible());
    const dv::Text* help = ui->helpFocusedAction.Get();
    ASSERT_TRUE(help && help->GetGameObject().ActiveSelf());
    EXPECT_EQ(help->text, "Not ripe yet. 2 days left.");

    // Two days are 48 hours, so 49 hours after planting is one hour past the remaining time shown
    // above. Counting from the planting moment makes the result independent of the frames already
    // run.
    clock->SetGameTimeWithoutNotify(planted.AddSeconds(49 * 3600));
    Frames(2);
    ASSERT_TRUE(ui->ActionButtonVisible());
    EXPECT_EQ(ActionLabel(), UiText("actionCollect"));
    const dv::Transform& collection = ItemsManager::ItemsCollection();
    // The collection may already hold objects, so the harvest is checked as a difference.
    const int before = collection.ChildCount();
    input->InjectKey(dv::KeyCode::E, true);
    Frames(1);
    input->InjectKey(dv::KeyCode::E, false);
    Frames(2);
    EXPECT_EQ(collection.ChildCount(), before + harvest) << "the harvest lies on the ground";
    EXPECT_FALSE(ui->ActionButtonVisible()) << "the crop is gone";
}

// --- The automatic aim ---

TEST_F(Targeting, AnEnemyAttackingFromTwoAndAHalfUnitsIsLockedWhereverThePlayerLooksUnlessTheSettingIsOff) {
    // Both rounds are the same but for the setting, so the setting alone explains a lock or its
    // absence. The raider stands behind the player, where looking cannot have chosen it.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "setting on" : "setting off");
        GameSettings::SetAutoaimByDistanceEnabled(enabled);
        PeopleController* raider = Spawn("npc_people_enemy_cave_1", {0, 0, -2.5f});
        ASSERT_NE(raider, nullptr);
        Look(0); // away from it
        Frames(1);
        // Gives the raider the player as its enemy. This makes it an attacker and not just someone
        // standing near.
        raider->SetEnemyTranform(&rig->GetTransform());
        Frames(6); // more than one search interval
        EXPECT_EQ(EnemyAutoFinder::Instance()->TargetEnemy() == raider, enabled);
        EXPECT_EQ(RotateToEnemy::Instance()->IsRotatingNow(), enabled);
        // The target is released before its object is destroyed, so the next round starts with
        // neither a lock nor a reference to the old raider.
        EnemyAutoFinder::Instance()->ResetTarget();
        dv::GameObject::DestroyImmediate(&raider->GetGameObject());
        Frames(1);
    }
}

TEST_F(Targeting, TurningTheViewKeepsTheAimFromLockingAndReleasesALock) {
    GameSettings::SetAutoaimByDistanceEnabled(true);
    PeopleController* raider = Spawn("npc_people_enemy_cave_1", {0, 0, 2.5f});
    ASSERT_NE(raider, nullptr);
    Look(0);
    raider->SetEnemyTranform(&rig->GetTransform());
    // Each frame gets its own motion, so the view never rests. Eight frames are longer than a
    // search interval, so without the turning a lock would have been made.
    for (int i = 0; i < 8; ++i) {
        input->InjectMouseMotion({0.5f, 0});
        Frames(1);
    }
    EXPECT_EQ(EnemyAutoFinder::Instance()->TargetEnemy(), nullptr) << "no lock while the view turns";
    // The same wait without motion does lock, which shows that it was the turning that held the
    // lock back.
    Frames(8);
    ASSERT_EQ(EnemyAutoFinder::Instance()->TargetEnemy(), raider);
    // A single larger motion must release the lock within one frame.
    input->InjectMouseMotion({3, 0});
    Frames(1);
    EXPECT_EQ(EnemyAutoFinder::Instance()->TargetEnemy(), nullptr) << "a turn of the view lets go";
    EXPECT_FALSE(RotateToEnemy::Instance()->IsRotatingNow());
}

TEST_F(Targeting, ReleasingALockHandsThePitchBackWithLookingUpNegative) {
    const struct {
        float pitch;
        float expected;
    } cases[] = {{-10, -10}, {10, 10}, {0, 0}};
    PeopleController* raider = Spawn("npc_people_enemy_cave_1", {0, 0, 20});
    ASSERT_NE(raider, nullptr);
    dv::Transform& camera = *MoveControl::Instance()->rotatedCamera.Get();
    for (const auto& c : cases) {
        RotateToEnemy::Instance()->StartAutoRotationToEnemy(*raider);
        // The camera is tilted by hand while the rotation is active, with no frame in between that
        // could move it. Stopping must carry this angle into the stored pitch as a signed value:
        // 350 in place of -10 would fail.
        camera.SetEulerAngles({c.pitch, 0, 0});
        RotateToEnemy::Instance()->StopAutoRotationToEnemy();
        EXPECT_NEAR(MoveControl::Instance()->CameraRotationXAngle, c.expected, 1e-3f) << c.pitch;
    }
}

TEST_F(Targeting, TheAimColliderGrowsWithDistanceFromItsFirstScale) {
    // A scaler on its own, outside any scene, so the sizes follow from its default settings.
    AimColliderScaler scaler;
    const struct {
        float distance;
        dv::Vector3 size;
    } cases[] = {{0, {1, 1, 1}},
                 {5, {1, 1, 1}},
                 {27.5f, {1.75f, 1.25f, 1.75f}},
                 {50, {2.5f, 1.5f, 2.5f}},
                 {80, {2.5f, 1.5f, 2.5f}}};
    // The size grows linearly between 5 and 50 units and stays constant outside. At 27.5, halfway,
    // the width is 1 + 0.5 x 1.5 = 1.75 and the height 1 + 0.5 x 0.5 = 1.25.
    for (const auto& c : cases)
        EXPECT_EQ(scaler.SizeAt(c.distance), c.size) << c.distance;
}

// --- Looking at characters ---

TEST_F(Targeting, LookingAtAPersonOrABeastLocksItNearAndFarButNotLookingBesideIt) {
    // Beside a person, above a beast (which may turn where it stands): a little off its figure.
    const dv::Vector3 right{0.6f, 0, 0}, above{0, 0.7f, 0};
    // The same offset is tried near and far because the aim collider grows. With a scaler's
    // default settings, 4 units leave it at its first size, while 40 units give (40 - 5) / 45 =
    // 0.78 of the growth, about 2.17 times the width and 1.39 times the height. That is how 0.6 to
    // the side misses at 4 and locks at 40.
    const struct {
        const char* id;
        float distance;
        dv::Vector3 off; ///< from its aim point to where the player looks
        bool locked;
    } cases[] = {
        {"npc_people_enemy_cave_1", 4, {}, true},
        {"npc_people_enemy_cave_1", 30, {}, true},
        {"npc_people_enemy_cave_1", 4, right, false},
        {"npc_people_enemy_cave_1", 40, right, true}, // far away its aim collider has grown
        {"WolfInForest", 4, {}, true},
        {"WolfInForest", 4, above, false},
        {"WolfInForest", 40, above, true},
        {"npc_monster_dog_agro", 20, {}, true},
        {"npc_monster_forest_1", 45, {}, true},
        {"npc_monster_forest_1", 10, above * 1.5f, false},
    };
    // With the lock by distance off, a lock can only come from where the player looks.
    GameSettings::SetAutoaimByDistanceEnabled(false);
    EnemyAutoFinder* aim = EnemyAutoFinder::Instance();
    ASSERT_NE(aim, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.distance) + ", looked " +
                     std::to_string(c.off.Magnitude()) + " off");
        Look(180); // away, so that nothing is locked before the look under test
        NPCController* character = SpawnCharacter(c.id, {0, 0, c.distance});
        ASSERT_NE(character, nullptr);
        Frames(15); // its aim collider takes its size for the distance
        // The aim point is read after the waiting frames, since the character may have moved or
        // turned by then.
        LookAt(character->AutoRotatePoint()->Position() + c.off);
        Frames(8); // more than one search interval
        EXPECT_EQ(aim->TargetEnemy() == character, c.locked);
        EXPECT_EQ(CrossLocked(), c.locked) << "the cross shows the lock";
        aim->ResetTarget();
        dv::GameObject::DestroyImmediate(&character->GetGameObject());
        Frames(1);
    }
}

TEST_F(Targeting, AFallenCharacterIsNoTargetAndHidesNoneBehindIt) {
    GameSettings::SetAutoaimByDistanceEnabled(false);
    NPCController* front = SpawnCharacter("npc_people_enemy_cave_1", {0, 0, 6});
    NPCController* behind = SpawnCharacter("WolfInForest", {0, 0, 14});
    ASSERT_NE(front, nullptr);
    ASSERT_NE(behind, nullptr);
    Frames(15);
    EnemyAutoFinder* aim = EnemyAutoFinder::Instance();
    // Past the person at the wolf behind it: the nearer one stands in the way.
    LookAt(behind->AutoRotatePoint()->Position());
    Frames(8);
    // Proves that the person really blocks the line to the wolf; otherwise the last check would
    // say nothing about the body.
    ASSERT_EQ(aim->TargetEnemy(), front);
    aim->ResetTarget();

    front->HitDamage(nullptr, 1000);
    Frames(2);
    // Damage of 1000 must end at exactly 0, not below it.
    ASSERT_EQ(front->Health(), 0);
    LookAt(front->GetTransform().Position() + dv::Vector3{0, 0.3f, 0}); // the ground just beyond it
    Frames(8);
    EXPECT_EQ(aim->TargetEnemy(), nullptr) << "the body is no target";
    // The same look that found the person before now has to reach the wolf.
    LookAt(behind->AutoRotatePoint()->Position());
    Frames(8);
    EXPECT_EQ(aim->TargetEnemy(), behind);
}

// --- The held weapon on the display ---

TEST_F(Targeting, TheDisplayCountsTheHeldBowsOrCrossbowsAmmunitionOnTheBeltAndEachShot) {
    // The weapons go to different slots, because both stay equipped over the two rounds and the
    // second must not replace the first.
    const struct {
        const char* weapon;
        const char* ammo;
        int slot;
    } cases[] = {{"RangedBow", "AmmoArrow", 1}, {"RangedCrossbow", "AmmoBolt", 2}};
    ItemsManager* items = ItemsManager::Instance();
    WeaponController* weapons = WeaponController::Instance();
    ASSERT_NE(items, nullptr);
    ASSERT_NE(weapons, nullptr);
    const dv::Text* counter = ui->countAmmo.Get();
    ASSERT_NE(counter, nullptr);
    // Returns the first match in the bag, or -1 when there is none. It is called again before
    // every use, because moving an item out can shift the others.
    auto bagIndexOf = [&](const std::string& id) {
        const auto& bag = items->ItemsInInventory.ItemsInBag;
        for (size_t i = 0; i < bag.size(); ++i)
            if (bag[i].Get() && bag[i].Get()->ID == id) return int(i);
        return -1;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        const auto* weapon = ItemsManager::FindItemTemplate(c.weapon);
        const auto* ammo = ItemsManager::FindItemTemplate(c.ammo);
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(ammo, nullptr);
        ASSERT_TRUE(items->MoveToBag(*weapon));
        items->EquipItem(bagIndexOf(c.weapon), c.slot);
        weapons->SetSlot(c.slot);
        // Three rounds of ammunition go into the bag and two of them later to the belt, so a
        // counter that included the bag would show 3 and not 2.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(items->MoveToBag(*ammo));
        Frames(2);
        // The held weapon decides which ammunition is counted. In the crossbow's round an arrow is
        // still on the belt, and the counter must nevertheless start at 0.
        ASSERT_EQ(weapons->AmmoID(), c.ammo);
        EXPECT_EQ(counter->text, "0") << "what lies in the bag is not at hand";
        EXPECT_EQ(counter->color, dv::Color(1, 0, 0, 1));

        items->MoveToBeltFromBag(bagIndexOf(c.ammo));
        items->MoveToBeltFromBag(bagIndexOf(c.ammo));
        Frames(2);
        EXPECT_EQ(counter->text, "2");
        EXPECT_EQ(counter->color, dv::Color::white());

        // Sixty frames are 1.2 seconds of game time.
        Frames(60); // the model's idle settles before a shot
        weapons->ActionAttack();
        Frames(2);
        // One shot takes one round from the belt, and the one left in the bag does not replace it.
        EXPECT_EQ(counter->text, "1");
        Frames(150); // the reload ends before the next weapon
    }
}

} // namespace
