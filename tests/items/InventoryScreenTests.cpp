// The parts of the inventory screen that the containers call: the help line and the cell redraw.
#include "engine/core/Time.h"
#include "items/Melee.h"
#include "tests/items/ItemsTestScene.h"

#include <gtest/gtest.h>

#include <string>

using DuskvaneTest::ItemsScene;
namespace Types = Duskvane::Behaviour::Inventory::Types;

namespace {

using HelpLine = ItemsScene;

TEST_F(HelpLine, DisappearsAfterItsTimeOfGameTime) {
    screen->ShowInventoryHelp("no room", 2.0f);
    for (int i = 0; i < 110; ++i) NextFrame(); // 1.83 s
    EXPECT_EQ(screen->ShownHelp(), "no room");
    for (int i = 0; i < 15; ++i) NextFrame();
    EXPECT_EQ(screen->ShownHelp(), "");
}

TEST_F(HelpLine, StandsStillWhileTheGameIsFrozen) {
    screen->ShowInventoryHelp("no room", 2.0f);
    dv::Time::SetTimeScale(0);
    for (int i = 0; i < 300; ++i) NextFrame();
    EXPECT_EQ(screen->ShownHelp(), "no room");
    dv::Time::SetTimeScale(1);
}

TEST_F(HelpLine, ANewLineReplacesTheShownOneAndStartsItsOwnTime) {
    screen->ShowInventoryHelp("first", 1.0f);
    for (int i = 0; i < 50; ++i) NextFrame();
    screen->ShowInventoryHelp("second", 1.0f);
    for (int i = 0; i < 30; ++i) NextFrame(); // the first line's time is over; the second's is not
    EXPECT_EQ(screen->ShownHelp(), "second");
    screen->HideInventoryHelp();
    EXPECT_EQ(screen->ShownHelp(), "");
}

class InventoryCells : public ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* bag = scene.CreateGameObject("Bag");
        for (int i = 1; i <= 20; ++i) {
            dv::Transform* cell = &scene.CreateGameObject("Slot" + std::to_string(i), &bag->GetTransform())->GetTransform();
            scene.CreateGameObject("Count", cell)->AddComponent<dv::Text>();
            scene.CreateGameObject("Level", cell)->AddComponent<dv::Text>();
            scene.CreateGameObject("Icon", cell)->AddComponent<dv::Image>();
        }
        screen->bagContent = &bag->GetTransform();
    }
    std::string Count(int cell) const {
        return screen->bagContent.Get()->Find("Slot" + std::to_string(cell) + "/Count")->GetGameObject().GetComponent<dv::Text>()->text;
    }
    const dv::Image& Icon(int cell) const {
        return *screen->bagContent.Get()->Find("Slot" + std::to_string(cell) + "/Icon")->GetGameObject().GetComponent<dv::Image>();
    }
};

TEST_F(InventoryCells, EveryChangeRedrawsTheBagCountsAndIcons) {
    Types::Item* bandage = Ground("bangage");
    bandage->Icon = dv::TextureRef("Icons/bangage");
    items->MoveToBag(*bandage);
    items->MoveToBag(*bandage);
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe"));
    items->RemoveFromInventory(SelectedType::Bag, 1); // any operation that redraws
    EXPECT_EQ(Count(1), "x2");
    EXPECT_EQ(Icon(1).sprite, "Icons/bangage");
    EXPECT_EQ(Icon(1).color.a, 1.0f);

    items->RemoveFromInventory(SelectedType::Bag, 0);
    items->RemoveFromInventory(SelectedType::Bag, 0);
    EXPECT_EQ(Count(1), "");
    EXPECT_EQ(Icon(1).sprite, "");
    EXPECT_EQ(Icon(1).color.a, 0.0f);
}

} // namespace
