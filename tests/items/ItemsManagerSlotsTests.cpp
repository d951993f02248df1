/*
 * Moves weapons and outfits between the bag and the three equipment slots, and checks that the
 * held weapon and the heads-up bars follow. Each test first puts an item into the bag, because
 * EquipItem takes a bag index and a slot, and then swaps, takes off or drops what the slot holds.
 * A swap needs room in the bag for the old item; without it nothing may change. Conditions other
 * than 1 are used where a test has to show that wear travels with the item.
 */
#include "items/Melee.h"
#include "items/Outfit.h"
#include "tests/items/ItemsTestScene.h"

#include <gtest/gtest.h>

using Duskvane::ItemsManager;
using DuskvaneTest::ItemsScene;
namespace Types = Duskvane::Behaviour::Inventory::Types;

namespace {

using WeaponSlots = ItemsScene;

TEST_F(WeaponSlots, EquippingIntoAnEmptySlotTakesOneFromTheBagAndHoldsTheWeapon) {
    Types::Melee* pipe = Ground<Types::Melee>("weapon_pipe", 0.75f);
    items->MoveToBag(*pipe);
    items->MoveToBag(*pipe);

    // Equipping takes one pipe of the two, so the stack stays with a count of 1.
    items->EquipItem(0, ItemsManager::weaponSlot1);
    const Types::Item* held = Content().ItemInSlot1.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->ID, "weapon_pipe");
    EXPECT_EQ(held->State(), 0.75f);
    EXPECT_FALSE(Visible(held->GetGameObject()));
    EXPECT_EQ(CountAt(0), 1);
    // The weapon controller holds the very object in the slot, not another copy of it.
    EXPECT_EQ(weapons->SwitchedItem(), held);
    EXPECT_FLOAT_EQ(ui->stateLine.Get()->FillAmount(),
                    0.75f * Duskvane::GameUIManager::radialProgressBarMaxFill);
    EXPECT_FALSE(ui->buttonChangeSlot.Get()->ActiveSelf()); // one slot filled: nothing to switch to

    // The last pipe leaves the bag, so its stack disappears. With both slots filled the switch
    // button appears, and the slot just filled becomes the current one.
    items->EquipItem(0, ItemsManager::weaponSlot2);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_TRUE(ui->buttonChangeSlot.Get()->ActiveSelf());
    EXPECT_EQ(weapons->CurrentSlot(), 2);
}

TEST_F(WeaponSlots, EquippingIntoAnOccupiedSlotWithAFullBagShowsNoRoomAndMovesNothing) {
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe"));
    items->EquipItem(0, ItemsManager::weaponSlot1);
    const Types::Item* worn = Content().ItemInSlot1.Get();
    // The axe goes in before the fillers to be stack 0, the index equipped below. The first pipe
    // has already left the bag, so one axe and 19 fillers make exactly 20 stacks.
    items->MoveToBag(*Ground<Types::Melee>("MeleeAxe"));
    FillBag(19);
    ASSERT_EQ(StackCount(), 20);

    // The refusal holds even though the axe is alone in its stack and taking it out would have
    // freed a place.
    items->EquipItem(0, ItemsManager::weaponSlot1);
    EXPECT_TRUE(NoRoomShown());
    EXPECT_EQ(Content().ItemInSlot1.Get(), worn);
    EXPECT_EQ(weapons->SwitchedItem(), worn);
    EXPECT_EQ(StackCount(), 20);
    EXPECT_EQ(StackItem(0)->ID, "MeleeAxe");
    EXPECT_EQ(CountAt(0), 1);
    // The worn pipe must not turn up in the bag as well, which would double it.
    EXPECT_EQ(items->IndexItemInBag("weapon_pipe"), -1);
}

TEST_F(WeaponSlots, EquippingIntoAnOccupiedSlotWithRoomSwapsTheWeapons) {
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", 0.4f));
    items->EquipItem(0, ItemsManager::weaponSlot1);
    items->MoveToBag(*Ground<Types::Melee>("MeleeAxe"));

    // The axe goes to the slot and the pipe to the bag, so one stack remains and it is now the
    // pipe's.
    items->EquipItem(0, ItemsManager::weaponSlot1);
    EXPECT_EQ(Content().ItemInSlot1.Get()->ID, "MeleeAxe");
    ASSERT_EQ(StackCount(), 1);
    EXPECT_EQ(StackItem(0)->ID, "weapon_pipe");
    EXPECT_EQ(StackItem(0)->State(), 0.4f); // the condition comes back with it
    EXPECT_EQ(weapons->SwitchedItem(), Content().ItemInSlot1.Get());
}

TEST_F(WeaponSlots, TakingAWeaponOffPutsItAwayAndClearsItsBar) {
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe"));
    items->EquipItem(0, ItemsManager::weaponSlot2);

    // Taking off returns the weapon to the bag. Both an empty slot and an unknown slot number
    // answer false.
    EXPECT_TRUE(items->DeactivingItem(ItemsManager::weaponSlot2));
    EXPECT_EQ(Content().ItemInSlot2.Get(), nullptr);
    EXPECT_EQ(weapons->SwitchedItem(), nullptr);
    EXPECT_EQ(ui->stateLine.Get()->FillAmount(), 0.0f);
    EXPECT_EQ(StackCount(), 1);
    EXPECT_FALSE(items->DeactivingItem(ItemsManager::weaponSlot2)); // nothing left to take off
    EXPECT_FALSE(items->DeactivingItem(3));
}

TEST_F(WeaponSlots, DroppingASlotWeaponLeavesItBelowThePlayersRootAndEmptiesTheSlot) {
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", 0.9f));
    items->EquipItem(0, ItemsManager::weaponSlot1);
    NextFrame(); // the emptied bag stack's object goes
    const size_t before = collection->Children().size();

    // The drop adds a copy on the ground, and the slot's object goes with the next frame: one more
    // and one fewer leave the number of children as it was.
    items->DropItem(SelectedType::Slot, ItemsManager::weaponSlot1);
    EXPECT_EQ(Content().ItemInSlot1.Get(), nullptr);
    EXPECT_EQ(weapons->SwitchedItem(), nullptr);
    NextFrame();
    ASSERT_EQ(collection->Children().size(), before); // the copy on the ground replaced the slot's object
    const dv::GameObject& dropped = collection->Children().back()->GetGameObject();
    EXPECT_EQ(dropped.GetComponent<Types::Item>()->State(), 0.9f);
    EXPECT_TRUE(Visible(dropped));
    // The player's root stands at a height of 5, and a dropped item lands one unit lower.
    EXPECT_NEAR(dropped.GetTransform().Position().y, 5.0f - 1.0f, 1e-4f);
}

TEST_F(WeaponSlots, IgnoresSlotNumbersThatDoNotExist) {
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe"));
    items->EquipItem(0, 3);
    items->EquipItem(0, -1);
    EXPECT_EQ(CountAt(0), 1);
    // A wrong slot number is not reported as a full bag; the player sees no message.
    EXPECT_FALSE(NoRoomShown());
}

// A class of its own, not an alias, because it adds helpers for the outfit tests.
class OutfitSlot : public ItemsScene {
protected:
    // Makes a new jacket on the ground at each call. Its Guard of 4 is the protection at full
    // condition.
    Types::Outfit* Jacket(float state = 1.0f) {
        auto* jacket = Ground<Types::Outfit>("OutfitJacket", state);
        jacket->Guard = 4.0f;
        return jacket;
    }
    float OutfitBar() const { return ui->outfitStateLine.Get()->FillAmount(); }
};

TEST_F(OutfitSlot, WearingAnOutfitShowsItsConditionAndGivesProtection) {
    EXPECT_EQ(items->ProtectionPercent(), 0.0f);
    items->MoveToBag(*Jacket(0.5f));

    items->EquipItem(0, ItemsManager::outfitSlot);
    ASSERT_NE(Content().Outfit.Get(), nullptr);
    EXPECT_EQ(StackCount(), 0);
    // Guard times condition: 4 * 0.5 = 2.
    EXPECT_FLOAT_EQ(items->ProtectionPercent(), 2.0f);
    EXPECT_FLOAT_EQ(OutfitBar(), 0.5f * Duskvane::GameUIManager::radialProgressBarMaxFill);
}

TEST_F(OutfitSlot, EveryHitWearsTheOutfitByAHundredthToTwoAndAHalfHundredthsAndTheBarFollows) {
    items->MoveToBag(*Jacket());
    items->EquipItem(0, ItemsManager::outfitSlot);
    float before = Content().Outfit.Get()->State();
    for (int hit = 0; hit < 50; ++hit) {
        items->TakeDamageOutfit();
        const float now = Content().Outfit.Get()->State();
        // The loss may differ from hit to hit, so only its range is checked. The 1e-6 allows for
        // rounding in the float subtraction.
        ASSERT_GE(before - now, 0.01f - 1e-6f);
        ASSERT_LE(before - now, 0.025f + 1e-6f);
        before = now;
    }
    EXPECT_FLOAT_EQ(OutfitBar(), before * Duskvane::GameUIManager::radialProgressBarMaxFill);
    // Even at the smallest loss, 100 hits take 100 * 0.01 = 1, a whole outfit's condition, so it
    // must reach zero and stop there.
    for (int hit = 0; hit < 100; ++hit)
        items->TakeDamageOutfit();
    EXPECT_EQ(Content().Outfit.Get()->State(), 0.0f); // worn out, never below
    EXPECT_EQ(items->ProtectionPercent(), 0.0f);
}

TEST_F(OutfitSlot, ChangingOutfitsPutsTheOldOneBackWithItsConditionAndStopsFollowingIt) {
    items->MoveToBag(*Jacket(0.3f));
    items->EquipItem(0, ItemsManager::outfitSlot);
    // Keeps hold of the worn jacket's object, which the change replaces with a copy in the bag.
    dv::Handle<Types::Item> old(Content().Outfit.Get());
    items->MoveToBag(*Ground<Types::Outfit>("OutfitLeather"));

    items->EquipItem(0, ItemsManager::outfitSlot);
    EXPECT_EQ(Content().Outfit.Get()->ID, "OutfitLeather");
    ASSERT_EQ(StackCount(), 1);
    EXPECT_EQ(StackItem(0)->ID, "OutfitJacket");
    EXPECT_EQ(StackItem(0)->State(), 0.3f);
    // The old outfit's object is on its way out; a change to it must not reach the bar any more.
    if (Types::Item* dying = old.Get()) dying->SetState(0.0f);
    // The leather is at full condition, so the bar is full. If the bar still followed the jacket,
    // it would now stand at zero.
    EXPECT_FLOAT_EQ(OutfitBar(), Duskvane::GameUIManager::radialProgressBarMaxFill);
}

TEST_F(OutfitSlot, ChangingOutfitsWithAFullBagShowsNoRoomAndKeepsTheWornOne) {
    items->MoveToBag(*Jacket());
    items->EquipItem(0, ItemsManager::outfitSlot);
    const Types::Item* worn = Content().Outfit.Get();
    items->MoveToBag(*Ground<Types::Outfit>("OutfitLeather"));
    // One leather stack and 19 fillers fill all 20 places, leaving none for the jacket.
    FillBag(19);

    items->EquipItem(0, ItemsManager::outfitSlot);
    EXPECT_TRUE(NoRoomShown());
    EXPECT_EQ(Content().Outfit.Get(), worn);
    EXPECT_EQ(StackItem(0)->ID, "OutfitLeather");
    EXPECT_EQ(StackCount(), 20);
}

TEST_F(OutfitSlot, TakingTheOutfitOffOrDroppingItEmptiesTheBar) {
    items->MoveToBag(*Jacket());
    items->EquipItem(0, ItemsManager::outfitSlot);
    ASSERT_TRUE(items->DeactivingItem(ItemsManager::outfitSlot));
    EXPECT_EQ(OutfitBar(), 0.0f);

    // The jacket went back to the empty bag as stack 0, so the same index puts it on again.
    items->EquipItem(0, ItemsManager::outfitSlot);
    ASSERT_GT(OutfitBar(), 0.0f);
    items->DropItem(SelectedType::Slot, ItemsManager::outfitSlot);
    EXPECT_EQ(Content().Outfit.Get(), nullptr);
    EXPECT_EQ(OutfitBar(), 0.0f);
}

} // namespace
