// The inventory as a player meets it in the display's test ground: the display's bag button opens
// the panel, a click on the pipe's cell selects it and a click on the first action puts it into
// weapon slot 1 - all through the interface's real input.
#include "core/GameManager.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "tests/items/DisplayTestGround.h"
#include "ui/GameUIManager.h"

namespace {

using namespace Duskvane;

// The display's test ground loaded, with its inventory and the player's containers.
class InventoryInTheDisplay : public DuskvaneTest::DisplayTestGround {
protected:
    void SetUp() override {
        ASSERT_TRUE(dv::SceneManager::LoadScene("HudTest"));
        Frames(3);
        items = ItemsManager::Instance();
        screen = InventoryScreen::Instance();
        ASSERT_TRUE(items && screen);
    }
    ItemsManager* items = nullptr;
    InventoryScreen* screen = nullptr;
};

TEST_F(InventoryInTheDisplay, APlayerOpensItSelectsThePipeAndEquipsItByClicking) {
    const ItemsManager::Item* pipe = ItemsManager::FindItemTemplate("weapon_pipe");
    ASSERT_TRUE(pipe);
    ASSERT_TRUE(items->MoveToBag(*pipe));
    EXPECT_FALSE(screen->Visbily());
    EXPECT_FALSE(GameManager::FreezeGame());

    const std::string panel = "HUD/SafeArea/InventoryScreen/Panel/Box/";
    std::string error;
    // A script counts the game's frames; clicks land where the last layout put an element, so each
    // waits a few frames after what it needs. The press and its release take two.
    const int64_t start = dv::Time::FrameCount();
    auto script = dv::AutomationScript::Parse(std::to_string(start + 1) +
                                                  " click HUD/SafeArea/BtnInventory\n"
                                                  "+4 click " +
                                                  panel +
                                                  "Bag/Slot1\n"
                                                  "+4 click " +
                                                  panel + "DescButton1\n",
                                              error, "inventory clicks");
    ASSERT_TRUE(script) << error;
    dv::AutomationRunner::Of(engine).Load(*script);
    auto RunTo = [&](int64_t frame) { Frames(int(start + frame - dv::Time::FrameCount())); };
    RunTo(3);
    EXPECT_TRUE(screen->Visbily());
    EXPECT_TRUE(GameManager::FreezeGame());
    RunTo(7);
    ASSERT_NE(screen->SelectedItem(), nullptr);
    EXPECT_EQ(screen->SelectedItem()->ID, "weapon_pipe");
    RunTo(11);
    EXPECT_TRUE(dv::AutomationRunner::Of(engine).Errors().empty());
    const ItemsManager::Item* held = items->ItemsInInventory.ItemInSlot1.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->ID, "weapon_pipe");
    EXPECT_TRUE(items->ItemsInInventory.ItemsInBag.empty());
}

TEST_F(InventoryInTheDisplay, EscapeClosesTheOpenInventoryAndOnlyThat) {
    GameUIManager* ui = GameUIManager::Instance();
    ASSERT_TRUE(screen && ui);
    dv::InputSystem& input = dv::InputSystem::Of(engine);
    auto tap = [&](dv::KeyCode key) {
        input.InjectKey(key, true);
        Frames(1);
        input.InjectKey(key, false);
        Frames(1);
    };
    tap(dv::KeyCode::I);
    ASSERT_TRUE(screen->Visbily());
    tap(dv::KeyCode::Escape);
    EXPECT_FALSE(screen->Visbily());
    EXPECT_FALSE(GameManager::FreezeGame());
    EXPECT_FALSE(ui->VisiblePlayerStatsScreen()) << "the same Escape does not open the stats panel";
}

TEST_F(InventoryInTheDisplay, InTheFirstPhaseThePointerLeadsFromTheCellToTheActionUntilTheItemIsGone) {
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    const dv::EventToken asked =
        InventoryScreen::OnTutorialItemsAsked().Add([](std::vector<std::string>& ids) {
            ids = {"bangage", "weapon_pipe"};
        });
    const std::string box = "HUD/SafeArea/InventoryScreen/Panel/Box/";
    auto pointerOver = [&](const std::string& element) {
        const dv::Transform* pointer = &screen->helpPointer.Get()->GetTransform();
        const dv::Transform* target =
            dv::GameObject::Find("HUD")->GetTransform().Find("SafeArea/InventoryScreen/Panel/Box/" + element);
        return screen->HelpPointerShown() && target &&
               (pointer->Position() - target->Position()).Magnitude() < 0.01f;
    };

    Click("HUD/SafeArea/BtnInventory");
    ASSERT_TRUE(screen->Visbily());
    EXPECT_TRUE(pointerOver("Bag/Slot1"));
    Click(box + "Bag/Slot1");
    Frames(30); // the pointer moves on its next half-second check
    EXPECT_TRUE(pointerOver("DescButton1"));
    Click(box + "DescButton3"); // drop the pipe: nothing of the first phase is left
    Frames(30);
    EXPECT_FALSE(screen->HelpPointerShown());
    InventoryScreen::OnTutorialItemsAsked().Remove(asked);
}

TEST_F(InventoryInTheDisplay, ADoubleClickOnACellDoesItsFirstActionAndTwoSlowClicksOnlySelect) {
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    const std::string cell = "HUD/SafeArea/InventoryScreen/Panel/Box/Bag/Slot1";
    Click("HUD/SafeArea/BtnInventory");
    Click(cell);
    Frames(30); // half a second: too slow for a double click
    Click(cell);
    EXPECT_EQ(items->ItemsInInventory.ItemInSlot1.Get(), nullptr);
    ASSERT_NE(screen->SelectedItem(), nullptr);
    Click(cell); // within a few frames of the last one
    ASSERT_NE(items->ItemsInInventory.ItemInSlot1.Get(), nullptr);
    EXPECT_EQ(items->ItemsInInventory.ItemInSlot1.Get()->ID, "weapon_pipe");
}

TEST_F(InventoryInTheDisplay, AClickOnACellWhoseItemWasJustUsedUpIsNoDoubleClickOnTheNext) {
    ASSERT_NE(Duskvane::PlayerStats::Instance(), nullptr);
    Duskvane::PlayerStats::Instance()->SetHealth(20); // hurt, so the bandage can be used
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("bangage")));
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    const std::string box = "HUD/SafeArea/InventoryScreen/Panel/Box/";
    Click("HUD/SafeArea/BtnInventory");
    Click(box + "Bag/Slot1");
    Click(box + "DescButton1"); // the bandage is used up; the pipe moves into the first cell
    ASSERT_FALSE(items->ContainItemAnywhere("bangage"));
    Click(box + "Bag/Slot1");
    EXPECT_EQ(items->ItemsInInventory.ItemInSlot1.Get(), nullptr) << "only selected, not equipped";
    ASSERT_NE(screen->SelectedItem(), nullptr);
    EXPECT_EQ(screen->SelectedItem()->ID, "weapon_pipe");
}

} // namespace
