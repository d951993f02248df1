// The repair popup built in code over the containers' test scene: the price of the missing
// condition, when the repair button shows, and what a repair takes and gives.
#include "core/GameManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Melee.h"
#include "items/Outfit.h"
#include "tests/items/ItemsTestScene.h"
#include "ui/FixPopup.h"

#include <gtest/gtest.h>

namespace {

using Duskvane::FixPopup;
namespace Types = DuskvaneTest::Types;

// Wires a popup by hand with three cells and the fields the tests read, and leaves it hidden.
// WornWeapon then equips a weapon and shows it.
class Repair : public DuskvaneTest::ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* object = scene.CreateGameObject("FixPopup");
        object->SetActive(false); // the display shows it
        popup = object->AddComponent<FixPopup>();
        // A cell carries the button itself and its picture on a child; the popup is handed only
        // the cell's transform.
        for (int i = 0; i < 3; ++i) {
            dv::GameObject* cell = scene.CreateGameObject("Cell", &object->GetTransform());
            cell->AddComponent<dv::Button>();
            scene.CreateGameObject("Icon", &cell->GetTransform())->AddComponent<dv::Image>();
            popup->itemsForFix.emplace_back(&cell->GetTransform());
        }
        popup->selctedDescription = scene.CreateGameObject("Selected", &object->GetTransform());
        popup->unselectedMessage = scene.CreateGameObject("Unselected", &object->GetTransform());
        popup->costSelected =
            scene.CreateGameObject("Cost", &object->GetTransform())->AddComponent<dv::Text>();
        popup->fixButton = scene.CreateGameObject("Fix", &object->GetTransform())->AddComponent<dv::Button>();
    }
    /// A weapon of that cost and condition in weapon slot 1, and the popup shown.
    Types::Item* WornWeapon(int cost, float state) {
        // Equips from bag index 0 into slot 1, so the bag must be empty when this is called, or
        // another item would be worn.
        items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", state, cost));
        items->EquipItem(0, 1);
        popup->GetGameObject().SetActive(true);
        NextFrame(); // it wires its cells
        return Content().ItemInSlot1.Get();
    }

    FixPopup* popup = nullptr;
};

TEST_F(Repair, TheMissingConditionsPriceIsRoundedUpAndShowsTheButtonOnlyWhenPaidAndWorn) {
    struct Case {
        int cost;
        float state;
        int money;
        int price;
        bool button;
    };
    // The price is the cost less cost times condition, rounded up: 25 at 0.5 misses 12.5 and costs
    // 13, while 10 at 0.1 misses exactly 9 and must not slip to 10. The second row is one coin
    // short of 27. The third weapon is whole, so the price is 0 and the button stays away although
    // there is money enough.
    const Case cases[] = {
        {40, 0.33f, 100, 27, true}, // 40 - 13.2 = 26.8
        {40, 0.33f, 26, 27, false}, {40, 1.0f, 100, 0, false},
        {25, 0.5f, 13, 13, true},   {10, 0.1f, 9, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cost) + " at " + std::to_string(c.state));
        // Empties slots and bag so that the next weapon is again at bag index 0. Hiding the popup
        // makes WornWeapon show it anew, which has to drop the selection of the case before.
        items->ItemsInInventory = {};
        popup->GetGameObject().SetActive(false);
        stats->SetMoney(c.money);
        Types::Item* weapon = WornWeapon(c.cost, c.state);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(popup->SelectedItem(), nullptr) << "nothing is selected when it shows";
        EXPECT_TRUE(popup->unselectedMessage.Get()->ActiveSelf());
        popup->SelectItem(weapon);
        EXPECT_EQ(popup->fixCost(), c.price);
        EXPECT_EQ(popup->FixButtonShown(), c.button);
        EXPECT_FALSE(popup->unselectedMessage.Get()->ActiveSelf());
    }
}

TEST_F(Repair, ARepairWithExactlyThePriceLeavesNoMoneyAndTheWeaponWhole) {
    // Exactly the price of a weapon of cost 40 at 0.33, as worked out in the table above.
    stats->SetMoney(27);
    Types::Item* weapon = WornWeapon(40, 0.33f);
    // Goes through the cell's button, which the popup connected during the frame that WornWeapon
    // stepped.
    popup->itemsForFix[0].Get()->GetGameObject().GetComponent<dv::Button>()->onClick.Invoke();
    ASSERT_EQ(popup->SelectedItem(), weapon) << "the first cell holds weapon slot 1";
    popup->ButtonFix_Click();
    EXPECT_EQ(stats->Money(), 0);
    EXPECT_FLOAT_EQ(weapon->State(), 1.0f);
    // The repair clears the selection, and that is what makes the second click below harmless.
    EXPECT_EQ(popup->SelectedItem(), nullptr);
    popup->ButtonFix_Click();
    EXPECT_EQ(stats->Money(), 0) << "nothing selected, nothing paid";
}

TEST_F(Repair, TheShippedPopupIsShownByTheDisplayAboveTheDialogHoldsTheGameStillAndClosesItself) {
    // Destroyed at once rather than at the end of a frame, so that the shipped popup is the only
    // one left when the display shows it. `popup` must not be used after this.
    dv::GameObject::DestroyImmediate(&popup->GetGameObject()); // the one made in code
    dv::GameObject* shipped = dv::Templates::Instantiate("UI/FixPopup");
    ASSERT_NE(shipped, nullptr);
    stats->SetMoney(100);
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe", 0.5f, 20));
    items->EquipItem(0, 1);
    // Makes sure that the freeze seen further down comes from showing the popup.
    ASSERT_FALSE(Duskvane::GameManager::FreezeGame());
    ui->SetFixPopupVisible(true);
    NextFrame();
    EXPECT_TRUE(ui->FixPopupVisible());
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    auto* repair = shipped->GetComponentInChildren<FixPopup>();
    ASSERT_NE(repair, nullptr);
    repair->itemsForFix[0].Get()->GetGameObject().GetComponent<dv::Button>()->onClick.Invoke();
    // A weapon of cost 20 at half condition misses 10, with nothing to round.
    EXPECT_EQ(repair->fixCost(), 10);
    EXPECT_TRUE(repair->FixButtonShown());
    // Uses the popup's own close button, not the display's setter; the display must report it
    // hidden all the same.
    repair->buttonClose.Get()->onClick.Invoke();
    EXPECT_FALSE(ui->FixPopupVisible());
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame()) << "what it froze it lets go";
}

} // namespace
