// The item picking popup built in code over the containers' test scene: what it says of an item,
// taking one or all of a chest's items into the bag, and what the chest gets back on closing.
#include "core/GameManager.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ChestModel.h"
#include "items/ItemRecordsCheck.h"
#include "items/Provision.h"
#include "tests/items/ItemsTestScene.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "ui/PickItemsPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Duskvane::SerializedItem;
using Duskvane::UI::PickItemsPopup;

// Builds a popup with twelve cells, each an image and button with an icon child, over the bag and
// item helpers of the base scene. A test hands it content through Show, picks items, and reads two
// results: what the bag holds, and what the close callback hands back to the chest.
class PickingPopup : public DuskvaneTest::ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* object = scene.CreateGameObject("PickItemsPopup");
        popup = object->AddComponent<PickItemsPopup>();
        for (int i = 0; i < 12; ++i) {
            dv::GameObject* cell = scene.CreateGameObject("Cell", &object->GetTransform());
            cell->AddComponent<dv::Image>();
            cell->AddComponent<dv::Button>();
            scene.CreateGameObject("Icon", &cell->GetTransform())->AddComponent<dv::Image>();
            popup->cells.emplace_back(&cell->GetTransform());
        }
        popup->selectedItemDescription =
            scene.CreateGameObject("Description", &object->GetTransform())->AddComponent<dv::Text>();
        dv::GameObject* noRoom = scene.CreateGameObject("NoRoom", &object->GetTransform());
        noRoom->SetActive(false);
        popup->notEnoughSpaceMessage = noRoom;
        // One frame runs after the wiring and before a test shows any content, so the popup's
        // fields are filled by the time its first frame comes.
        NextFrame();
    }
    // The time scale outlives the scene, so it is put back even for a test that ends with the
    // popup still open, as the last one here does.
    void TearDown() override { dv::Time::SetTimeScale(1); }

    // The callback turns the leftovers into one string such as "bangage:1;ProvisionApple:1", so a
    // single comparison covers the items, their states and their order.
    void Show(std::vector<SerializedItem> content) {
        popup->Initialize({}, std::move(content), [this](std::vector<SerializedItem> left) {
            givenBack = SerializedItem::ToStringCollection(left);
        });
    }
    // Stacks put in by FillBag have IDs starting with "filler" and are skipped, so the text lists
    // just what a test moved or picked, as "ID:count ". The number is the stack's count, not the
    // item's condition.
    std::string Bag() const {
        std::string text;
        for (int i = 0; i < StackCount(); ++i)
            if (!StackItem(i)->ID.starts_with("filler"))
                text += StackItem(i)->ID + ":" + std::to_string(CountAt(i)) + " ";
        return text;
    }

    PickItemsPopup* popup = nullptr;
    // Starts as a text no item list produces, so a callback that did not run differs from one that
    // handed back an empty chest.
    std::string givenBack = "(not closed)";
};

TEST_F(PickingPopup, WeaponsAndOutfitsShowTheirConditionInWholePercentHalvesToEven) {
    // The two knives sit on a half: 67.5 goes up to 68 and 62.5 down to 62, both to the even
    // neighbour, where rounding halves up would give 63. The last case has a state of 0.5 but is
    // neither weapon nor outfit, so it shows no percentage.
    const std::pair<SerializedItem, std::string> cases[] = {
        {{"MeleeKnife", 0.675f}, "MeleeKnife 68%"},
        {{"MeleeKnife", 0.625f}, "MeleeKnife 62%"},
        {{"OutfitJacket", 1.0f}, "OutfitJacket 100%"},
        {{"bangage", 0.5f}, "bangage"},
    };
    for (const auto& [item, text] : cases)
        EXPECT_EQ(PickItemsPopup::Describe(item), text);
}

TEST_F(PickingPopup, TakingOneOfThreeLeavesTwoForTheChestAndTheWeaponKeepsItsCondition) {
    Show({{"bangage", 1}, {"MeleeKnife", 0.8f}, {"ProvisionApple", 1}});
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    popup->SelectItem(1);
    EXPECT_EQ(popup->selectedItemDescription.Get()->text, "MeleeKnife 80%");
    EXPECT_EQ(popup->cells[1].Get()->GetGameObject().GetComponent<dv::Image>()->color,
              PickItemsPopup::cellColorHighlighted);
    // Picking removes the item from the popup's own list, and the leftovers keep their order. The
    // redraw then resets the index to -1, since index 1 would now point at the apple.
    popup->PickSelectedItem();
    ASSERT_EQ(StackCount(), 1);
    EXPECT_EQ(StackItem(0)->ID, "MeleeKnife");
    EXPECT_FLOAT_EQ(StackItem(0)->State(), 0.8f);
    EXPECT_EQ(popup->SelectedIndex(), -1) << "the redraw forgets the selection";
    popup->Close();
    EXPECT_EQ(givenBack, "bangage:1;ProvisionApple:1");
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
}

TEST_F(PickingPopup, TakingAllIntoANearlyFullBagTakesWhatFitsAndLeavesTheRestInTheChest) {
    // One bandage plus nineteen fillers makes twenty stacks, so no new stack can start. The two
    // bandages on offer join the existing one, giving 3, while the knife and the apple need a
    // stack of their own. The second bandage comes after the refused knife, so picking all must go
    // on past an item that does not fit.
    items->MoveToBag(*Ground<DuskvaneTest::Types::Provision>("bangage"));
    FillBag(19); // twenty stacks: only the bandages' stack has room
    Show({{"bangage", 1}, {"MeleeKnife", 0.8f}, {"bangage", 1}, {"ProvisionApple", 1}});
    popup->PickAllItems();
    EXPECT_EQ(Bag(), "bangage:3 ");
    EXPECT_TRUE(popup->NotEnoughSpaceShown());
    popup->Close();
    EXPECT_EQ(givenBack, "MeleeKnife:0.8;ProvisionApple:1");
}

TEST_F(PickingPopup, AChestFileWithDamagedRecordsIsReportedByLineAndTheRestIsTaken) {
    const char* file =
        "<scene>\n"
        "  <object name=\"Chest\">\n"
        "    <component type=\"ChestModel\"><UniqueId>TestChest</UniqueId><CurrentContent>\n"
        "      <item><ItemNameInResources>bangage</ItemNameInResources></item>\n"
        "      <item><ItemNameInResources>MeleeSpoon</ItemNameInResources></item>\n"
        "      <item><ItemNameInResources>MeleeKnife</ItemNameInResources><State>worn</State></item>\n"
        "    </CurrentContent></component>\n"
        "  </object>\n"
        "</scene>\n";
    DuskvaneTest::LogCapture quiet;
    dv::LoadReport report;
    dv::DataDocument document;
    ASSERT_TRUE(document.Parse(file, "Scenes/chest.xml", report));
    dv::Scene built("chest", false);
    dv::ObjectTreeBuilder builder(document, built, report, dv::ObjectTreeBuilder::FileKind::Scene);
    // Building goes in slices of up to 100 until Step returns true; Finish comes after that, and
    // the chest is read from the roots only once both are done.
    while (!builder.Step(100)) {
    }
    builder.Finish();
    Duskvane::ItemRecordsCheck::CheckDocument(document, report);
    std::vector<std::string> problems;
    for (const dv::LoadProblem& p : report.Problems())
        problems.push_back(p.file + ":" + std::to_string(p.line));
    // Problems are kept in the order they were found, not by line, so the knife's unreadable state
    // on 6 stands before the spoon on 5. The well-formed bandage adds none.
    EXPECT_EQ(problems, (std::vector<std::string>{"Scenes/chest.xml:6", "Scenes/chest.xml:5"}));

    ASSERT_EQ(builder.Roots().size(), 1u);
    const auto* chest = builder.Roots().front()->GetComponent<Duskvane::ChestModel>();
    ASSERT_NE(chest, nullptr);
    // Three records go in and two are shown. The spoon has no cell and cannot be picked, but the
    // popup still carries it and hands it back on closing, so a bad record is not lost from the
    // chest. The knife is taken despite its unreadable state.
    Show(chest->CurrentContent);
    EXPECT_EQ(popup->Items().size(), 2u) << "the record without a template is not shown";
    popup->PickAllItems();
    EXPECT_EQ(Bag(), "bangage:1 MeleeKnife:1 ");
    EXPECT_FALSE(popup->NotEnoughSpaceShown());
    popup->Close();
    EXPECT_EQ(givenBack, "MeleeSpoon:1") << "the chest keeps what could not be read";
}

TEST_F(PickingPopup, TheNoRoomLineGoesAfterThreeSecondsOfRealTime) {
    FillBag(20);
    Show({{"bangage", 1}});
    popup->SelectItem(0);
    popup->PickSelectedItem();
    EXPECT_TRUE(popup->NotEnoughSpaceShown());
    EXPECT_EQ(popup->Items().size(), 1u);
    // Twenty-nine steps of 0.1 make 2.9 seconds, just short of the limit. Two more reach 3.1, so
    // the result does not hang on whether the summed steps come to exactly 3.
    for (int i = 0; i < 29; ++i)
        engine.Step(0.1); // the game is frozen; the line counts real time
    EXPECT_TRUE(popup->NotEnoughSpaceShown());
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_FALSE(popup->NotEnoughSpaceShown());
}

} // namespace
