/*
 * Tests melee swings and ranged shots from the press of the attack to what it leaves behind: the
 * target's health, the wear of the weapon, the rounds on the belt. WeaponTest adds the items
 * manager, an eye-height camera and the weapon controller to the character scene, and RangedTest
 * adds a rifle whose model is built in code. A test puts an item in the hand, calls ActionAttack
 * or MakeShot, and steps frames, since intervals, animations and projectiles move on with engine
 * time. A frame here is 0.02 s, so 50 of them make a second. The last two tests load the shipped
 * weapon models instead.
 */
#include "../characters/CharacterScene.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Templates.h"
#include "items/Ammo.h"
#include "items/ItemsManager.h"
#include "items/Melee.h"
#include "items/Ranged.h"
#include "player/PlayerBullet.h"
#include "player/RangedWeaponController.h"
#include "player/WeaponController.h"
#include "ui/ArrowVisible.h"

namespace DuskvaneTest {

namespace Types = Duskvane::Behaviour::Inventory::Types;

/// The player's root at (0, 0.9, 0) looking along +z, its weapon camera at eye height, the items
/// manager, and a target person standing `targetDistance` ahead.
class WeaponTest : public CharacterScene {
protected:
    // The base comes first, because it makes the player that the objects below hang from.
    void SetUp() override {
        CharacterScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        // Made ahead of the items manager, whose ItemsCollection() is the parent ItemOf gives to
        // each item.
        scene.CreateGameObject("ItemsCollection");
        items = scene.CreateGameObject("ItemsManager", &player->GetTransform())
                    ->AddComponent<Duskvane::ItemsManager>();
        MovePlayer({0, 0.9f, 0});
        dv::GameObject* camera = scene.CreateGameObject("WeaponCamera", &player->GetTransform());
        // On the root's 0.9 this puts the eye at 1.6, and straight above the player's centre, so
        // distances along z are the same from both.
        camera->GetTransform().SetLocalPosition({0, 0.7f, 0});
        dv::GameObject* rig = scene.CreateGameObject("Weapons");
        // Inactive until the controller has its camera.
        rig->SetActive(false);
        weapons = rig->AddComponent<Duskvane::WeaponController>();
        weapons->WeaponCamera = &camera->GetTransform();
        rig->SetActive(true);
        Frames(1);
    }
    // Makes an item that belongs to the scene's collection, with its object named after its ID.
    // `state` is its condition, from 0 for broken to 1 for new.
    template <class T> T* ItemOf(const std::string& id, float state) {
        dv::GameObject* go =
            engine.ActiveScene().CreateGameObject(id, &Duskvane::ItemsManager::ItemsCollection());
        T* item = go->AddComponent<T>();
        item->ID = id;
        item->SetState(state);
        return item;
    }
    // The item gets no weaponModel, so a swing has no animation to wait for, and the tests read
    // the target's health right after ActionAttack.
    Types::Melee* HoldMelee(int damage, float interval, float state) {
        auto* melee = ItemOf<Types::Melee>("weapon_pipe", state);
        melee->Damage = damage;
        melee->Interval = interval;
        weapons->SetActiveWeaponMesh(melee);
        return melee;
    }
    // The enemies list makes this person a foe: with "player" on it a swing strikes him, while the
    // friend in the reach test has an empty one. Aggresion is off so that he doesn't start a fight
    // of his own.
    Duskvane::PeopleController* TargetAhead(float distance) {
        auto* target = Person("npc_target", {0, 0, distance});
        target->enemies = {"player"};
        target->Aggresion = false;
        return target;
    }

    Duskvane::ItemsManager* items = nullptr;
    Duskvane::WeaponController* weapons = nullptr;
};

// Of 100 points of training 60 are missing, and they lengthen the 1 s interval by 0.3 s. The check
// after 66 frames, at 1.32 s, falls just past the 1.3 s.
TEST_F(WeaponTest, TheNextSwingWaitsTheIntervalLengthenedByTheUntrainedPart) {
    stats->SetInterval(40);
    HoldMelee(10, 1, 1);
    weapons->ActionAttack();
    EXPECT_NEAR(weapons->TimeNextAttack(), 1.3f, 1e-5f);
    Frames(64); // 1.28 s
    EXPECT_GT(weapons->TimeNextAttack(), 0);
    Frames(2);
    EXPECT_EQ(weapons->TimeNextAttack(), 0);
}

// 25 x 0.5 = 12.5 goes down to 12 and 25 x 0.7 = 17.5 up to 18, the even neighbour each time.
TEST_F(WeaponTest, ASwingDealsTheDamageScaledByConditionRoundedHalfToEven) {
    struct Case {
        float state;
        int damage;
    } cases[] = {{0.5f, 12}, {0.7f, 18}, {1.0f, 25}};
    auto* target = TargetAhead(0.8f);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Back to full, so each case measures its own blow.
        target->health = 100;
        Types::Melee* pipe = HoldMelee(25, 1, c.state);
        weapons->ActionAttack();
        EXPECT_EQ(target->Health(), 100 - c.damage);
        EXPECT_LT(pipe->State(), c.state) << "a blow that lands wears the weapon";
        // A blow costs at most a hundredth of the condition; the extra millionth allows for float
        // rounding.
        EXPECT_GE(pipe->State(), c.state - 0.01f - 1e-6f);
        Frames(100); // the next swing is allowed
    }
}

TEST_F(WeaponTest, ASwingGoesPastAFriendToTheFoeBehindHimWithinReachButNotThroughAWall) {
    // Bodies 0.5 in radius: a friend's front at 0.1 ahead of the eye, a foe's at 1.1 or 1.7.
    struct Case {
        const char* name;
        float friendAt, foeAt;
        bool wall; ///< a thin wall with its face 1.0 ahead
        bool foeStruck;
    } cases[] = {
        {"a friend in front of the foe", 0.6f, 1.6f, false, true},
        {"the foe in front of a friend", 2.0f, 0.6f, false, true},
        {"a wall between the friend and the foe", 0.6f, 1.6f, true, false},
        {"the foe beyond reach", 0.6f, 2.2f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ally = Person("npc_friend", {0, 0, c.friendAt});
        ally->enemies = {};
        ally->Aggresion = false;
        auto* foe = TargetAhead(c.foeAt);
        dv::GameObject* wall = engine.ActiveScene().CreateGameObject("Wall");
        // Centred at 1.05 and 0.1 thick, so its near face is at 1.0, just before the foe's front
        // at 1.1.
        wall->GetTransform().SetPosition({0, 1, 1.05f});
        wall->AddComponent<dv::BoxCollider>()->size = {2, 3, 0.1f};
        // The wall is made in every case and merely switched off where it isn't wanted, so the
        // clearing up below is the same for all.
        wall->SetActive(c.wall);
        HoldMelee(20, 1, 1);
        Frames(1);
        weapons->ActionAttack();
        // The weapon is new, so the full 20 come off the 100.
        EXPECT_EQ(foe->Health(), c.foeStruck ? 80 : 100);
        EXPECT_EQ(ally->Health(), 100);
        // Gone at once rather than at the end of a frame, so that the bodies of one case don't
        // stand in the way of the next.
        for (dv::GameObject* go : {&ally->GetGameObject(), &foe->GetGameObject(), wall})
            dv::GameObject::DestroyImmediate(go);
        Frames(100); // the next swing is allowed
    }
}

// Wear belongs to the hit, the interval to the swing: a miss leaves the condition alone but still
// has to be waited out.
TEST_F(WeaponTest, ASwingAtNothingDoesNotWearTheWeapon) {
    Types::Melee* pipe = HoldMelee(25, 1, 0.8f);
    weapons->ActionAttack();
    EXPECT_FLOAT_EQ(pipe->State(), 0.8f);
    EXPECT_GT(weapons->TimeNextAttack(), 0) << "the swing still happened";
}

// With the timer at 0, the press didn't even begin a swing. The freeze is static, so it is lifted
// again for the tests that follow.
TEST_F(WeaponTest, NoAttackWhileTheGameIsFrozen) {
    HoldMelee(25, 1, 1);
    Duskvane::GameManager::SetFreezeGame(true);
    weapons->ActionAttack();
    EXPECT_EQ(weapons->TimeNextAttack(), 0);
    Duskvane::GameManager::SetFreezeGame(false);
}

/// A ranged weapon held with its model: a muzzle, a controller with "Idle" and "Fix", and a belt of
/// ammunition.
class RangedTest : public WeaponTest {
protected:
    // Puts a rifle in the hand without a shipped model. The model is built under the weapon
    // camera, kept inactive until its controller has its animator, muzzle and bullet, and then
    // entered in the weapon controller as if it had come from the item. Each call makes a new item
    // and a new model, so a test that calls it repeatedly destroys the old model first.
    Duskvane::RangedWeaponController* HoldRanged(float state, float accuracy, int ammo) {
        rifle = ItemOf<Types::Ranged>("RangedRifle", state);
        rifle->Ammo = "AmmoRifle";
        rifle->Accuracy = accuracy;
        rifle->Damage = 30;
        rifle->Interval = 0.5f;
        weapons->SetActiveWeaponMesh(rifle);
        // Each ammunition item adds one round, and Ammo() counts them.
        for (int i = 0; i < ammo; ++i)
            items->MoveToBelt(*ItemOf<Types::Ammo>("AmmoRifle", 1));
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* model = scene.CreateGameObject("RifleModel", weapons->WeaponCamera.Get());
        model->SetActive(false);
        auto* animator = model->AddComponent<dv::Animator>();
        // Attack and Fix both go back to Idle when they have played to their end, which is how the
        // controller comes to rest after a shot or a repair.
        animator->SetController(dv::AnimatorController::Parse(
            "<AnimatorController name=\"Rifle\"><Layer name=\"Base Layer\" default=\"Idle\">"
            "<State name=\"Idle\" length=\"1\" loop=\"true\"/>"
            "<State name=\"Attack\" length=\"0.3\"><Transition to=\"Idle\" exitTime=\"1\"/></State>"
            "<State name=\"Fix\" length=\"0.6\"><Transition to=\"Idle\" exitTime=\"1\"/></State>"
            "</Layer></AnimatorController>",
            "test rifle", parseError));
        dv::GameObject* muzzle = scene.CreateGameObject("Muzzle", &model->GetTransform());
        muzzle->GetTransform().SetLocalPosition({0, 0, 0.6f});
        auto* ranged = model->AddComponent<Duskvane::RangedWeaponController>();
        ranged->animatorIdle = animator;
        ranged->startPivot = &muzzle->GetTransform();
        ranged->bullet = dv::TemplateRef("Player/PlayerBullet");
        ranged->normalizedTimeToStartBullet = 0.1f;
        weapons->visibleWeapon = model;
        weapons->currentWeaponAnimator = animator;
        model->SetActive(true);
        return ranged;
    }
    int Ammo() const { return items->GetCountAmmoOnBelt("AmmoRifle"); }

    Types::Ranged* rifle = nullptr;
    std::string parseError;
};

TEST_F(RangedTest, JamsGrowWithWearUpToHalfTheShotsOfABrokenWeapon) {
    struct Case {
        float state;
        double low, high;
    } cases[] = {{1.0f, 0.0, 0.0}, {0.0f, 0.44, 0.56}, {0.6f, 0.15, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Duskvane::RangedWeaponController* ranged = HoldRanged(c.state, 0, 1);
        int jams = 0;
        const int tries = 1000;
        for (int i = 0; i < tries; ++i) {
            rifle->SetState(c.state);
            ranged->MakeShot();
            if (ranged->WeaponBroken()) ++jams;
            // A new model for every try, so that neither a jam nor a running animation carries
            // over into the next shot.
            dv::GameObject::DestroyImmediate(&ranged->GetGameObject());
            ranged = HoldRanged(c.state, 0, 1);
        }
        const double share = double(jams) / tries;
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
    }
}

// Whether a shot jams is random, so the test shoots until one does. At condition 0 about half of
// them do, and fifty in a row without a jam are as good as impossible.
TEST_F(RangedTest, AJammedWeaponSpendsNoAmmunitionAndTheNextPressFixesIt) {
    Duskvane::RangedWeaponController* ranged = HoldRanged(0.0f, 0, 3);
    for (int i = 0; i < 50 && !ranged->WeaponBroken(); ++i) {
        const int before = Ammo();
        ranged->MakeShot();
        if (ranged->WeaponBroken()) {
            EXPECT_EQ(Ammo(), before) << "the jam spent nothing";
            break;
        }
        // The next press has to be a shot of its own, so the animation, any repair and the
        // interval must all be over.
        FramesUntil(
            [&] {
                return !ranged->ShotingAnimationPlaying() && !ranged->FixingBreak() &&
                       ranged->IntervalTimer() == 0;
            },
            200);
        rifle->SetState(0);
        // Replaces the round just spent, so the belt can't run empty before a jam comes.
        items->MoveToBelt(*ItemOf<Types::Ammo>("AmmoRifle", 1));
    }
    ASSERT_TRUE(ranged->WeaponBroken());
    const int ammo = Ammo();
    // On a jammed weapon the same call begins the repair instead of a shot, and it takes no round
    // either.
    ranged->MakeShot();
    EXPECT_TRUE(ranged->FixingBreak());
    EXPECT_EQ(Ammo(), ammo);
    ASSERT_TRUE(FramesUntil([&] { return !ranged->FixingBreak(); }, 100));
    EXPECT_FALSE(ranged->WeaponBroken());
}

// The player's accuracy scales the spread of the weapon, 10 degrees here: at 100 nothing is left
// of it, at 0 all of it.
TEST_F(RangedTest, SpreadFollowsThePlayersAccuracy) {
    struct Case {
        int accuracy;
        float maxDegrees;
    } cases[] = {{100, 0.001f}, {0, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accuracy);
        stats->Accuracy = c.accuracy;
        float widest = 0;
        for (int i = 0; i < 40; ++i) {
            Duskvane::RangedWeaponController* ranged = HoldRanged(1.0f, 10, 1);
            ranged->MakeShot();
            // Eight frames are 0.16 s, while a tenth of the 0.3 s Attack state is 0.03 s.
            Frames(8); // past the launch
            // The spread is read from the muzzle, which stays turned after the launch. Angles may
            // come back between 0 and 360, so DeltaAngle brings 357 back to -3 before the sizes
            // are compared.
            const dv::Vector3 e = ranged->startPivot->LocalEulerAngles();
            widest = std::max(
                {widest, std::abs(dv::Mathf::DeltaAngle(0, e.x)), std::abs(dv::Mathf::DeltaAngle(0, e.y))});
            dv::GameObject::DestroyImmediate(&ranged->GetGameObject());
        }
        EXPECT_LE(widest, c.maxDegrees + 1e-3f);
        if (c.accuracy == 0) {
            // Without this lower bound a weapon with no spread at all would pass as well.
            EXPECT_GT(widest, 5.0f) << "the spread is used";
        }
    }
}

// Bullets are placed in the scene directly, without a weapon, so only their flight, their damage
// and their lifetime count.
TEST_F(RangedTest, AProjectileHurtsTheCharacterItHitsAndOneThatHitsNothingIsGoneAfterFiveSeconds) {
    auto* target = TargetAhead(8);
    Frames(1);
    dv::GameObject* shot =
        dv::Templates::Instantiate("Player/PlayerBullet", {0, 1.2f, 1}, dv::Quaternion::identity());
    ASSERT_NE(shot, nullptr);
    shot->GetComponent<Duskvane::PlayerBullet>()->Damage = 30;
    // Half a second, in which the bullet has to cover the 6.5 units from z = 1 to the target's
    // front at 7.5.
    Frames(25);
    EXPECT_EQ(target->Health(), 70);
    // A handle, because it turns false once the object is destroyed, where a plain pointer would
    // dangle.
    dv::Handle<dv::GameObject> missed =
        dv::Templates::Instantiate("Player/PlayerBullet", {0, 1.2f, 1}, dv::Quaternion::Euler(-80, 0, 0));
    // 4.8 s, just short of the lifetime; the 20 frames after it lead to 5.2 s.
    Frames(240);
    EXPECT_TRUE(missed);
    Frames(20);
    EXPECT_FALSE(missed);
}

TEST_F(WeaponTest, TheShippedModelsSwingAndShootThroughTheirOwnAnimators) {
    auto* pipe = ItemOf<Types::Melee>("weapon_pipe", 1);
    // Set before the item is taken in hand, since that is when the model is made and visibleWeapon
    // and currentWeaponAnimator are filled.
    pipe->weaponModel = dv::TemplateRef("Figures/Weapons/weapon_pipe");
    weapons->SetActiveWeaponMesh(pipe);
    ASSERT_NE(weapons->currentWeaponAnimator.Get(), nullptr);
    weapons->ActionAttack();
    Frames(3);
    EXPECT_TRUE(weapons->currentWeaponAnimator->IsInState("Attack"));

    auto* rifle = ItemOf<Types::Ranged>("RangedRifle", 1);
    rifle->weaponModel = dv::TemplateRef("Figures/Weapons/RangedRifle");
    rifle->Ammo = "AmmoRifle";
    rifle->Damage = 30;
    weapons->SetActiveWeaponMesh(rifle);
    items->MoveToBelt(*ItemOf<Types::Ammo>("AmmoRifle", 1));
    dv::GameObject* model = weapons->visibleWeapon.Get();
    ASSERT_NE(model, nullptr);
    auto* ranged = model->GetComponent<Duskvane::RangedWeaponController>();
    ASSERT_NE(ranged, nullptr);
    ASSERT_NE(ranged->startPivot.Get(), nullptr);
    ranged->MakeShot();
    // Waits for the bullet itself, as the moment of launch depends on the shipped animation. By
    // then the single round must have left the belt.
    ASSERT_TRUE(FramesUntil(
        [&] { return !engine.ActiveScene().FindObjectsOfType<Duskvane::PlayerBullet>().empty(); }, 30));
    EXPECT_EQ(items->GetCountAmmoOnBelt("AmmoRifle"), 0);
    EXPECT_TRUE(weapons->currentWeaponAnimator->IsInState("Attack"));
    // The shipped rifle plays Fix after a shot too, as its reload, and then comes to rest in Idle.
    ASSERT_TRUE(FramesUntil([&] { return weapons->currentWeaponAnimator->IsInState("Fix"); }, 120))
        << "the reload";
    ASSERT_TRUE(FramesUntil([&] { return weapons->currentWeaponAnimator->IsInState("Idle"); }, 120));
}

// Two rounds are enough for both outcomes: after the first shot one is left and the arrow comes
// back, after the second the belt is empty and it stays away.
TEST_F(WeaponTest, TheBowAndTheCrossbowShowTheirArrowAtRestOnlyWhileTheBeltHoldsOneAndNotInFlight) {
    const struct {
        const char* weapon;
        const char* ammo;
    } cases[] = {{"RangedBow", "AmmoArrow"}, {"RangedCrossbow", "AmmoBolt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        auto* weapon = ItemOf<Types::Ranged>(c.weapon, 1);
        weapon->weaponModel = dv::TemplateRef(std::string("Figures/Weapons/") + c.weapon);
        weapon->Ammo = c.ammo;
        weapon->Damage = 20;
        weapon->Interval = 0.2f;
        weapons->SetActiveWeaponMesh(weapon);
        dv::GameObject* model = weapons->visibleWeapon.Get();
        ASSERT_NE(model, nullptr);
        auto* arrow = model->GetComponent<Duskvane::ArrowVisible>();
        auto* ranged = model->GetComponent<Duskvane::RangedWeaponController>();
        ASSERT_NE(arrow, nullptr);
        ASSERT_NE(ranged, nullptr);
        // Neither shooting nor fixing, the state in which the arrow may be seen.
        const auto rest = [&] { return !ranged->ShotingAnimationPlaying() && !ranged->FixingBreak(); };

        Frames(30);
        EXPECT_FALSE(arrow->ArrowShown()) << "nothing to nock on an empty belt";
        for (int i = 0; i < 2; ++i)
            items->MoveToBelt(*ItemOf<Types::Ammo>(c.ammo, 1));
        Frames(30);
        EXPECT_TRUE(arrow->ArrowShown());

        for (int shot = 1; shot <= 2; ++shot) {
            SCOPED_TRACE(shot);
            ranged->MakeShot();
            ASSERT_TRUE(FramesUntil(
                [&] { return !engine.ActiveScene().FindObjectsOfType<Duskvane::PlayerBullet>().empty(); },
                60));
            EXPECT_FALSE(arrow->ArrowShown()) << "it has left the weapon";
            Frames(10);
            EXPECT_FALSE(arrow->ArrowShown()) << "and none is back while the shot plays";
            ASSERT_TRUE(FramesUntil(rest, 200));
            Frames(30);
            EXPECT_EQ(arrow->ArrowShown(), shot == 1) << "back at rest, while the belt holds one";
            // The wait above ends as soon as there is a bullet in the scene, so one left from this
            // shot would end the next wait before its launch.
            for (auto* bullet : engine.ActiveScene().FindObjectsOfType<Duskvane::PlayerBullet>())
                dv::GameObject::DestroyImmediate(&bullet->GetGameObject());
        }
    }
}

} // namespace DuskvaneTest
