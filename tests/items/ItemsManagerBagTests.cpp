/*
 * Puts items into the bag, onto the belt and back on the ground, and checks what each container
 * holds afterwards. A test makes an item with Ground(), hands it to the items manager and then
 * reads the stacks, the belt, the log or the heads-up counter through the fixture's helpers. The
 * manager keeps copies, so one ground item can be handed over repeatedly to build up a stack. A
 * removed object is gone only after the engine has stepped, so tests that look for its end hold a
 * handle and call NextFrame() first. The suites share one fixture under different alias names.
 */
#include "items/Ammo.h"
#include "items/Melee.h"
#include "items/Provision.h"
#include "items/Ranged.h"
#include "tests/items/ItemsTestScene.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "text/UIText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using DuskvaneTest::ItemsScene;
using DuskvaneTest::LogCapture;
namespace Types = Duskvane::Behaviour::Inventory::Types;

namespace {

using BagStacking = ItemsScene;

TEST_F(BagStacking, TheTenthIdenticalItemFillsTheStackAndTheEleventhStartsANewOne) {
    Types::Item* bandage = Ground("bangage");
    // Nine moves of the same ground item give one stack of 9. The tenth below makes it 10, the
    // limit, and the eleventh opens stack 1 with a count of 1.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(items->MoveToBag(*bandage));
    ASSERT_EQ(StackCount(), 1);
    ASSERT_EQ(CountAt(0), 9);

    ASSERT_TRUE(items->MoveToBag(*bandage));
    EXPECT_EQ(StackCount(), 1);
    EXPECT_EQ(CountAt(0), 10);

    ASSERT_TRUE(items->MoveToBag(*bandage));
    EXPECT_EQ(StackCount(), 2);
    EXPECT_EQ(CountAt(1), 1);
    EXPECT_EQ(StackItem(1)->ID, "bangage");
}

// Two conditions, put into the bag in this order, and the number of stacks they must end up in.
struct ConditionCase {
    float first, second;
    int stacks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConditionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << "conditions " << c.first << " and " << c.second;
}

// A real class and not an alias, because the parameter interface has to be mixed in next to the
// fixture.
class BagConditions : public ItemsScene, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(BagConditions, StackOnlyItemsOfExactlyTheSameCondition) {
    const ConditionCase& c = GetParam();
    ASSERT_TRUE(items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", c.first)));
    ASSERT_TRUE(items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", c.second)));
    EXPECT_EQ(StackCount(), c.stacks);
    // The first stack keeps the condition of the item that opened it, whether or not the second
    // item joined it.
    EXPECT_EQ(StackItem(0)->State(), c.first);
}

INSTANTIATE_TEST_SUITE_P(Weapons, BagConditions,
                         ::testing::Values(ConditionCase{0.8f, 0.8f, 1}, ConditionCase{0.8f, 0.79f, 2},
                                           ConditionCase{0.8f, 0.8000001f, 2}, ConditionCase{1.0f, 0.0f, 2}));

TEST_F(BagStacking, AFullBagStillTakesAnItemThatFitsAStackButRefusesANewKind) {
    Types::Item* bandage = Ground("bangage");
    ASSERT_TRUE(items->MoveToBag(*bandage));
    // One bandage stack and 19 fillers make 20 stacks, the most the bag takes.
    FillBag(19);
    ASSERT_EQ(StackCount(), 20);

    // The index is that of the stack the item would join. The bandage stack holds 1 of 10, so a
    // full bag still answers 0.
    EXPECT_EQ(items->GetNewBagIndex(*bandage, 1), 0);
    EXPECT_TRUE(items->MoveToBag(*bandage));
    EXPECT_EQ(CountAt(0), 2);

    Types::Item* stranger = Ground("MeleeAxe");
    // An axe matches no stack and there is no place for a new one, hence -1. CapableAddItems and
    // MoveToBag have to agree with that answer.
    EXPECT_EQ(items->GetNewBagIndex(*stranger, 1), -1);
    EXPECT_FALSE(items->CapableAddItems(*stranger, 1));
    EXPECT_FALSE(items->MoveToBag(*stranger));
    EXPECT_EQ(StackCount(), 20);
}

TEST_F(BagStacking, CountsWhetherSeveralItemsFitIntoOneStack) {
    Types::Item* arrow = Ground("AmmoArrow");
    for (int i = 0; i < 7; ++i)
        items->MoveToBag(*arrow);
    // Seven arrows and three more are exactly ten, so stack 0 still takes them. The amount is
    // judged as a whole and is not split: four more do not fill the stack first, they get index 1,
    // the place after the last stack.
    EXPECT_EQ(items->GetNewBagIndex(*arrow, 3), 0);
    EXPECT_EQ(items->GetNewBagIndex(*arrow, 4), 1); // would make 11: a new stack
}

TEST_F(BagStacking, KeepsItsOwnHiddenCopyAndLeavesTheGivenItemAlone) {
    Types::Item* pipe = Ground<Types::Melee>("weapon_pipe", 0.5f);
    ASSERT_TRUE(items->MoveToBag(*pipe));
    const Types::Item* copy = StackItem(0);
    ASSERT_NE(copy, pipe);
    EXPECT_EQ(copy->State(), 0.5f);
    // The copy keeps the concrete class of the item; a plain Item here would have lost what makes
    // it a melee weapon.
    EXPECT_NE(dynamic_cast<const Types::Melee*>(copy), nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), collection);
    EXPECT_FALSE(Visible(copy->GetGameObject()));
    EXPECT_FALSE(ColliderOn(copy->GetGameObject()));
    // Hiding applies to the copy alone. The given item stays visible and solid until its caller
    // removes it.
    EXPECT_TRUE(Visible(pipe->GetGameObject()));
    EXPECT_TRUE(ColliderOn(pipe->GetGameObject()));
}

TEST_F(BagStacking, RemovingTheLastItemOfAStackDestroysItsObjectAndClosesTheGap) {
    Types::Item* bandage = Ground("bangage");
    items->MoveToBag(*bandage);
    items->MoveToBag(*bandage);
    items->MoveToBag(*Ground("ProvisionFood"));
    // The handle is taken while the stack still exists. It turns null when the object dies, where
    // a raw pointer would dangle.
    dv::Handle<Types::Item> first(StackItem(0));

    // The first removal only lowers the count from 2 to 1. The second empties the stack, and the
    // food behind it moves from index 1 to index 0, so stack indices held across a removal may no
    // longer fit.
    items->RemoveFromInventory(SelectedType::Bag, 0);
    EXPECT_EQ(CountAt(0), 1);
    items->RemoveFromInventory(SelectedType::Bag, 0);
    ASSERT_EQ(StackCount(), 1);
    EXPECT_EQ(StackItem(0)->ID, "ProvisionFood");
    NextFrame();
    EXPECT_EQ(first.Get(), nullptr);
}

TEST_F(BagStacking, RemovingFromAPlaceThatDoesNotExistIsLoggedAndChangesNothing) {
    items->MoveToBag(*Ground("bangage"));
    LogCapture log;
    // The bag has only stack 0, the belt is empty and there is no slot 7. Each call logs one
    // error, which gives the three lines counted below.
    items->RemoveFromInventory(SelectedType::Bag, 3);
    items->RemoveFromInventory(SelectedType::Belt, 0);
    items->RemoveFromInventory(SelectedType::Slot, 7);
    EXPECT_EQ(StackCount(), 1);
    EXPECT_EQ(log.Lines(dv::LogLevel::Error).size(), 3u);
}

using Belt = ItemsScene;

TEST_F(Belt, HoldsTenItemsAtFullConditionAndRefusesTheEleventh) {
    // The arrow is worn to 0.3 on purpose: the belt does not carry the condition over, and its
    // items come out at 1.
    Types::Item* arrow = Ground<Types::Ammo>("AmmoArrow", 0.3f);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(items->MoveToBelt(*arrow));
    EXPECT_FALSE(items->MoveToBelt(*arrow));
    ASSERT_EQ(Content().ItemsOnBelt.size(), 10u);
    for (const auto& handle : Content().ItemsOnBelt)
        EXPECT_EQ(handle.Get()->State(), 1.0f);
    EXPECT_EQ(items->GetCountAmmoOnBelt("AmmoArrow"), 10);
}

TEST_F(Belt, MovingAmmunitionFromTheBagToAFullBeltChangesNothing) {
    Types::Item* arrow = Ground<Types::Ammo>("AmmoArrow");
    for (int i = 0; i < 10; ++i)
        items->MoveToBelt(*arrow);
    items->MoveToBag(*arrow);
    items->MoveToBag(*arrow);

    // With the belt full the arrow must not leave the bag, so the count stays at 2 and nothing is
    // lost.
    items->MoveToBeltFromBag(0);
    EXPECT_EQ(Content().ItemsOnBelt.size(), 10u);
    EXPECT_EQ(CountAt(0), 2);
}

TEST_F(Belt, MovesOneAmmunitionFromTheBagAsAFreshCopyOfItsTemplate) {
    Types::Item* arrow = Ground<Types::Ammo>("AmmoArrow");
    items->MoveToBag(*arrow);
    items->MoveToBag(*arrow);

    items->MoveToBeltFromBag(0);
    ASSERT_EQ(Content().ItemsOnBelt.size(), 1u);
    EXPECT_EQ(Content().ItemsOnBelt[0].Get()->ID, "AmmoArrow");
    EXPECT_EQ(CountAt(0), 1);

    // The arrow comes back at full condition, equal to the one left in the bag, so it joins that
    // stack and makes 2 again.
    items->MoveToBagFromBelt(0);
    EXPECT_TRUE(Content().ItemsOnBelt.empty());
    EXPECT_EQ(CountAt(0), 2);
}

TEST_F(Belt, KeepsTheBagItemWhenItHasNoTemplateToCopy) {
    // The bag copies the item it is given, so an id without a template is no obstacle there. The
    // belt copies the template, and its lookup fails.
    items->MoveToBag(*Ground<Types::Ammo>("ammo_nobody_made"));
    LogCapture log;
    items->MoveToBeltFromBag(0);
    EXPECT_TRUE(Content().ItemsOnBelt.empty());
    EXPECT_EQ(CountAt(0), 1);
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "Items/ammo_nobody_made"));
    // NoRoomShown() is true for any text on the help line; this checks that the player is told
    // something, not which message it is.
    EXPECT_TRUE(NoRoomShown());
}

TEST_F(Belt, RemovesTheFirstAmmunitionOfThatIdAndFailsWhenThereIsNone) {
    items->MoveToBelt(*Ground<Types::Ammo>("AmmoBolt"));
    items->MoveToBelt(*Ground<Types::Ammo>("AmmoArrow"));
    items->MoveToBelt(*Ground<Types::Ammo>("AmmoBolt"));

    // The belt holds bolt, arrow, bolt. Removing the first bolt leaves arrow, bolt, so the arrow
    // moves to index 0.
    items->RemoveOneAmmo("AmmoBolt");
    ASSERT_EQ(Content().ItemsOnBelt.size(), 2u);
    EXPECT_EQ(Content().ItemsOnBelt[0].Get()->ID, "AmmoArrow");
    EXPECT_EQ(items->GetCountAmmoOnBelt("AmmoBolt"), 1);

    // Written out instead of using EXPECT_THROW because the message is compared too.
    try {
        items->RemoveOneAmmo("AmmoShells");
        FAIL() << "no error for ammunition that is not on the belt";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), Duskvane::ItemsManager::noAmmoOnBeltError);
    }
    EXPECT_EQ(Content().ItemsOnBelt.size(), 2u);
}

TEST_F(Belt, KeepsTheAmmunitionCounterOfTheHeldWeaponUpToDate) {
    auto* bow = Ground<Types::Ranged>("RangedBow");
    bow->Ammo = "AmmoArrow";
    // Taking up the weapon already refreshes the counter: no arrows on the belt shows a red 0.
    weapons->SetActiveWeaponMesh(bow);
    EXPECT_EQ(ui->countAmmo.Get()->text, "0");
    EXPECT_EQ(ui->countAmmo.Get()->color, dv::Color(1, 0, 0, 1));

    // The test never asks for a refresh; adding to the belt and removing from it must update the
    // counter by themselves.
    items->MoveToBelt(*Ground<Types::Ammo>("AmmoArrow"));
    items->MoveToBelt(*Ground<Types::Ammo>("AmmoArrow"));
    EXPECT_EQ(ui->countAmmo.Get()->text, "2");
    EXPECT_EQ(ui->countAmmo.Get()->color, dv::Color::white());
    items->RemoveOneAmmo("AmmoArrow");
    EXPECT_EQ(ui->countAmmo.Get()->text, "1");
}

using GroundItems = ItemsScene;

TEST_F(GroundItems, PickingAnItemPutsItInTheBagRaisesTheEventAndRemovesItFromTheGround) {
    int picked = 0;
    items->OnPlayerPickItem.Add([&] { ++picked; });
    Types::Item* pipe = Ground<Types::Melee>("weapon_pipe", 0.7f);
    dv::Handle<Types::Item> onGround(pipe);

    items->PickItem(*pipe);
    EXPECT_EQ(picked, 1);
    ASSERT_EQ(StackCount(), 1);
    EXPECT_EQ(StackItem(0)->State(), 0.7f);
    NextFrame();
    EXPECT_EQ(onGround.Get(), nullptr);
}

TEST_F(GroundItems, PickingIntoAFullBagShowsTheNoRoomMessageAndLeavesTheItemLying) {
    FillBag(20);
    int picked = 0;
    items->OnPlayerPickItem.Add([&] { ++picked; });
    Types::Item* pipe = Ground<Types::Melee>("weapon_pipe");

    items->PickItem(*pipe);
    // The step gives a wrongly requested destruction time to happen before the item is checked.
    NextFrame();
    EXPECT_TRUE(NoRoomShown());
    EXPECT_EQ(screen->ShownHelp(), Duskvane::UIText::missingText); // no text table in this scene
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(StackCount(), 20);
    ASSERT_TRUE(pipe->IsAlive());
    EXPECT_TRUE(Visible(pipe->GetGameObject()));
    EXPECT_TRUE(ColliderOn(pipe->GetGameObject()));
}

TEST_F(GroundItems, APickListenerThatThrowsIsReportedAndThePickStillCompletes) {
    items->OnPlayerPickItem.Add([] { throw std::runtime_error("story script broke"); });
    LogCapture log;
    // The exception must not leave PickItem. It ends up in the log, and the item is in the bag all
    // the same.
    items->PickItem(*Ground("bangage"));
    EXPECT_EQ(StackCount(), 1);
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "story script broke"));
}

TEST_F(GroundItems, DroppingFromTheBagPlacesAVisibleCopyInFrontOfThePlayerWithItsCondition) {
    items->GetTransform().SetEulerAngles({0, 90, 0});
    // Two equal pipes, so one remains after the drop and the stack keeps its object. The
    // collection then grows by exactly one child, the dropped copy, which is the last in the list.
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", 0.6f));
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", 0.6f));
    const size_t before = collection->Children().size();

    items->DropItem(SelectedType::Bag, 0);
    EXPECT_EQ(CountAt(0), 1);
    ASSERT_EQ(collection->Children().size(), before + 1);
    const dv::GameObject& dropped = collection->Children().back()->GetGameObject();
    const Types::Item* item = dropped.GetComponent<Types::Item>();
    EXPECT_EQ(item->State(), 0.6f);
    EXPECT_TRUE(Visible(dropped));
    EXPECT_TRUE(ColliderOn(dropped));
    // One unit below the items manager, half a unit along its facing (+x at a yaw of 90).
    const dv::Vector3 expected = items->GetTransform().Position() + dv::Vector3(0.5f, -1, 0);
    EXPECT_NEAR(dv::Vector3::Distance(dropped.GetTransform().Position(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(dropped.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(GroundItems, PlacesItemsNotDroppedByThePlayerExactlyWhereAndHowTheyWereAsked) {
    // With false as the last argument the position and rotation are used as given, without the
    // offset that a drop by the player gets.
    const Types::Item* sprout = items->AddToDropedShowOnScene(*Ground("nouse_sprouts_for_healer"), 1.0f,
                                                              {206.84f, 50.219f, 122.37f}, {0, 90, 0}, false);
    const dv::Transform& t = sprout->GetTransform();
    EXPECT_NEAR(dv::Vector3::Distance(t.Position(), {206.84f, 50.219f, 122.37f}), 0.0f, 1e-4f);
    EXPECT_NEAR(t.EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t.Parent(), collection);
}

using Queries = ItemsScene;

TEST_F(Queries, FindItemsByIdInEveryContainer) {
    Types::Item* kit = Ground("nouse_case_kit");
    items->MoveToBag(*kit);
    items->MoveToBag(*kit);
    items->MoveToBelt(*Ground("AmmoBolt"));

    EXPECT_TRUE(items->ContainItemInBag("nouse_case_kit", 2));
    EXPECT_FALSE(items->ContainItemInBag("nouse_case_kit", 3));
    EXPECT_EQ(items->IndexItemInBag("nouse_case_kit"), 0);
    EXPECT_EQ(items->IndexItemInBag("AmmoBolt"), -1);
    EXPECT_TRUE(items->ContainItemAnywhere("AmmoBolt"));
    EXPECT_FALSE(items->ContainItemAnywhere("nouse_photo_quest"));

    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe"));
    // Stack 0 is the kits, so index 1 is the pipe. Once equipped it is out of the bag, and only
    // the search through all containers still finds it.
    items->EquipItem(1, Duskvane::ItemsManager::weaponSlot2);
    EXPECT_EQ(items->IndexItemInBag("weapon_pipe"), -1);
    EXPECT_TRUE(items->ContainItemAnywhere("weapon_pipe"));
}

TEST_F(Queries, UsingAProvisionHealsAndUsesOneUp) {
    auto* bandage = Ground<Types::Provision>("bangage");
    bandage->HealthRecovery = 20;
    items->MoveToBag(*bandage);
    items->MoveToBag(*bandage);
    stats->SetHealth(90);
    EXPECT_TRUE(bandage->AviableToUse());

    // 90 and 20 would make 110, but health stops at 100. At full health the provision is no longer
    // usable, though one is left in the bag.
    items->UseProvision(0);
    EXPECT_EQ(stats->Health(), 100);
    EXPECT_EQ(CountAt(0), 1);
    EXPECT_FALSE(bandage->AviableToUse());
}

} // namespace
