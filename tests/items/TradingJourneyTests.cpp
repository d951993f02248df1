// Trading as a player meets it in the display's test ground, with the conversation and trading
// screens the locations use and the camp trader spawned in front of the player: every step is a
// click on the real screens, through the interface's real input.
#include "characters/NPCSpawner.h"
#include "characters/PeopleController.h"
#include "core/GameManager.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/TradingScreen.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "tests/items/DisplayTestGround.h"
#include "ui/DialogScreen.h"

namespace {

using namespace Duskvane;

using TradingInTheDisplay = DuskvaneTest::DisplayTestGround;

TEST_F(TradingInTheDisplay, APlayerBuysAKnifeEquipsItInTheInventoryAndSellsTheOldPipe) {
    ASSERT_TRUE(dv::SceneManager::LoadScene("HudTest"));
    ASSERT_NE(dv::Templates::Instantiate("UI/DialogScreen"), nullptr);
    ASSERT_NE(dv::Templates::Instantiate("UI/TradingScreen"), nullptr);
    Frames(30); // the player settles on the ground
    ItemsManager* items = ItemsManager::Instance();
    PlayerStats* stats = PlayerStats::Instance();
    ASSERT_TRUE(items && stats);
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    items->EquipItem(0, 1);
    stats->SetMoney(100);

    dv::Transform& rig = GameManager::Instance()->GetTransform().Parent()->GetGameObject().GetTransform();
    rig.SetEulerAngles({0, 0, 0});
    MoveControl::Instance()->CameraRotationXAngle = 0;
    MoveControl::Instance()->UpdateCameraRotation();
    const dv::Vector3 feet = rig.Position() - dv::Vector3(0, 0.95f, 0);
    dv::GameObject* spawned = NPCSpawner::Instance()->SpawnSingleCharacter(
        "npc_people_trader", feet + dv::Vector3(0, 0, 1.8f), {0, 180, 0}, nullptr, {}, nullptr, {},
        dv::Quaternion::identity(), 0, nullptr, -1, false, 0, -1);
    ASSERT_NE(spawned, nullptr);
    auto* trader = spawned->GetComponent<PeopleController>();
    trader->NowDialogPhase = 3; // the phase in which he trades
    Frames(3);

    const std::string trading = "TradingScreen/Screen/Box/";
    const std::string answers = "DialogScreen/Screen/Box/Answers/";
    const std::string inventory = "HUD/SafeArea/InventoryScreen/Panel/Box/";
    TradingScreen* screen = TradingScreen::Instance();
    DialogScreen* dialog = DialogScreen::Instance();
    ASSERT_TRUE(screen && dialog);

    // Talk, ask to trade, buy the knife (the first of his stock) and leave.
    Click("HUD/SafeArea/ActionButton");
    ASSERT_TRUE(dialog->IsDialogVisible());
    Click(answers + "Answer1");
    ASSERT_TRUE(screen->IsOpen());
    EXPECT_EQ(screen->SchemaName(), "npc_people_trader");
    Click(trading + "Trader/Slot1");
    ASSERT_NE(screen->Selected(), nullptr);
    EXPECT_EQ(screen->Selected()->ID, "MeleeKnife");
    Click(trading + "Selected/BtnAction");
    EXPECT_EQ(stats->Money(), 100 - 35);
    ASSERT_EQ(items->ItemsInInventory.ItemsInBag.size(), 1u);
    Click(trading + "BtnClose");
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(dialog->IsDialogVisible()) << "the talk waits under the trading screen";
    Click(answers + "Answer2");
    EXPECT_FALSE(dialog->IsDialogVisible());
    EXPECT_FALSE(GameManager::FreezeGame());

    // Equip the knife in weapon slot 1; the pipe goes back to the bag.
    Click("HUD/SafeArea/BtnInventory");
    Click(inventory + "Bag/Slot1");
    Click(inventory + "DescButton1");
    ASSERT_NE(items->ItemsInInventory.ItemInSlot1.Get(), nullptr);
    EXPECT_EQ(items->ItemsInInventory.ItemInSlot1.Get()->ID, "MeleeKnife");
    ASSERT_EQ(items->ItemsInInventory.ItemsInBag.size(), 1u);
    EXPECT_EQ(items->ItemsInInventory.ItemsInBag[0].Get()->ID, "weapon_pipe");
    Click(inventory + "BtnClose");
    EXPECT_FALSE(InventoryScreen::Instance()->Visbily());

    // Sell the pipe.
    Frames(2); // the look finds the trader again
    Click("HUD/SafeArea/ActionButton");
    Click(answers + "Answer1");
    Click(trading + "Player/Slot1");
    ASSERT_NE(screen->Selected(), nullptr);
    EXPECT_EQ(screen->Selected()->ID, "weapon_pipe");
    Click(trading + "Selected/BtnAction");
    EXPECT_EQ(stats->Money(), 100 - 35 + 20);
    EXPECT_TRUE(items->ItemsInInventory.ItemsInBag.empty());
}

} // namespace
