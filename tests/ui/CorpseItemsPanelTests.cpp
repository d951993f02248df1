// The corpse panel of the display's test ground over a raider spawned from his template: what the
// body carries, taken one by one or all at once into a nearly full bag by clicking the real panel.
#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "core/GameManager.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "tests/items/DisplayTestGround.h"
#include "ui/CorpseItemsPanel.h"

#include <string>
#include <vector>

namespace {

using namespace Duskvane;

// Clicks through the real corpse panel and compares what is left on the body with what reached the
// bag. SetUp loads the test ground and spawns a raider, whose items each test replaces before
// showing the panel. The body is never killed here; the panel is simply opened over it. Clicks
// work on the visible panel, so the tests run some frames between showing and clicking.
class CorpsePanelInTheDisplay : public DuskvaneTest::DisplayTestGround {
protected:
    void SetUp() override {
        ASSERT_TRUE(dv::SceneManager::LoadScene("HudTest"));
        Frames(3);
        items = ItemsManager::Instance();
        panel = CorpseItemsPanel::Instance();
        ASSERT_TRUE(items && panel);
        dv::GameObject* spawned = NPCSpawner::Instance()->SpawnSingleCharacter(
            "npc_people_enemy_cave_1", {4, 0.6f, 4}, {0, 0, 0}, nullptr, {}, nullptr, {},
            dv::Quaternion::identity(), 0, nullptr, -1, false, 0, -1);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `body`,
        // `items` and `panel` without checking them.
        ASSERT_NE(spawned, nullptr);
        body = spawned->GetComponent<NPCController>();
        ASSERT_NE(body, nullptr);
    }
    /// Fills the bag with `stacks` stacks of distinct items that the body does not carry.
    void FillBag(int stacks) {
        // There are 20 kinds, so `stacks` must not exceed 20. Bandage, knife and apple are left
        // out on purpose for the tests, because a kind already in the bag could join its stack
        // instead of needing a slot.
        const char* kinds[] = {"AmmoArrow",      "AmmoBolt",          "AmmoPistol",     "AmmoRifle",
                               "AmmoShells",     "MeleeAxe",          "MeleeBacksword", "MeleeCrowbar",
                               "MeleeMachete",   "MeleeSledgehammer", "OutfitArmored",  "OutfitLeather",
                               "OutfitMilitary", "OutfitPadded",      "ProvisionBread", "ProvisionCannedMeat",
                               "ProvisionFood",  "ProvisionMedkit",   "RangedBow",      "RangedCrossbow"};
        for (int i = 0; i < stacks; ++i)
            ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate(kinds[i])));
    }
    // Writes the body's items in order as "id:state" joined by semicolons, so one comparison
    // covers which items remain, their order and their condition.
    std::string Left() const { return SerializedItem::ToStringCollection(body->CorpseItemsCurrent()); }

    ItemsManager* items = nullptr;
    CorpseItemsPanel* panel = nullptr;
    NPCController* body = nullptr;
    const std::string box = "HUD/SafeArea/CorpsePanel/Panel/";
};

TEST_F(CorpsePanelInTheDisplay, TakingAllIntoANearlyFullBagLeavesWhatDoesNotFitOnTheBody) {
    // The bandage goes in first and so takes the front slot, whose count is read below. With the
    // 19 stacks that follow, 20 are in use.
    items->MoveToBag(*ItemsManager::FindItemTemplate("bangage"));
    FillBag(19);
    body->SetCorpseItemsCurrent(
        {{"bangage", 1}, {"MeleeKnife", 0.7f}, {"bangage", 1}, {"ProvisionApple", 1}});
    panel->ShowCorpseContent(*body);
    Frames(2);
    ASSERT_TRUE(panel->Visible());
    EXPECT_TRUE(GameManager::FreezeGame());
    Click(box + "BtnTakeAll");
    // The knife and the apple need a slot of their own and find none. The second bandage lies
    // behind the knife, so taking all must go on past an item that does not fit. The stack grows
    // from 1 to 3.
    EXPECT_EQ(Left(), "MeleeKnife:0.7;ProvisionApple:1");
    EXPECT_EQ(items->ItemsInInventory.CountInBagSlot.front(), 3) << "both bandages joined the stack";

    Click(box + "BtnClose");
    EXPECT_FALSE(panel->Visible());
    EXPECT_FALSE(GameManager::FreezeGame());
}

TEST_F(CorpsePanelInTheDisplay, ACellSelectsAnItemWithItsConditionAndTakeMovesItWhileEscapeCloses) {
    body->SetCorpseItemsCurrent({{"bangage", 1}, {"MeleeKnife", 0.675f}});
    panel->ShowCorpseContent(*body);
    Frames(2);
    // Slot names count from 1 and SelectedIndex from 0, so Slot2 is index 1, the knife.
    Click(box + "Bag/Slot2");
    EXPECT_EQ(panel->SelectedIndex(), 1);
    const auto* info = dv::GameObject::Find("SelectedInfo")->GetComponent<dv::Text>();
    // A condition of 0.675 is 67.5 percent and is shown rounded up. The rounding is for display:
    // the item in the bag must still hold 0.675.
    EXPECT_EQ(info->text, "Knife 68%");
    Click(box + "BtnTake");
    EXPECT_EQ(Left(), "bangage:1");
    ASSERT_EQ(items->ItemsInInventory.ItemsInBag.size(), 1u);
    EXPECT_FLOAT_EQ(items->ItemsInInventory.ItemsInBag[0].Get()->State(), 0.675f)
        << "the knife keeps its wear";
    EXPECT_EQ(info->text, "");

    // After the knife has gone, the bandage is the one item left. A selection that jumped to it
    // would let this second click take it.
    Click(box + "BtnTake");
    EXPECT_EQ(Left(), "bangage:1") << "nothing is selected after a take";

    dv::InputSystem& input = dv::InputSystem::Of(engine);
    // Held for one frame and then released, so the panel sees a single press.
    input.InjectKey(dv::KeyCode::Escape, true);
    Frames(1);
    input.InjectKey(dv::KeyCode::Escape, false);
    Frames(1);
    EXPECT_FALSE(panel->Visible());
    EXPECT_FALSE(GameManager::FreezeGame());
}

} // namespace
