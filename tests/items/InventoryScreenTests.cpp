// The parts of the inventory screen that the containers call: the help line and the cell redraw.
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "items/Ammo.h"
#include "items/LandedPlant.h"
#include "items/Melee.h"
#include "items/NoUse.h"
#include "items/Outfit.h"
#include "items/PlantingArea.h"
#include "items/Provision.h"
#include "items/Sprout.h"
#include "tests/items/ItemsTestScene.h"
#include "text/UIText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using DuskvaneTest::ItemsScene;
namespace Types = Duskvane::Behaviour::Inventory::Types;

namespace {

using HelpLine = ItemsScene;

// Frames here are 1/60 s long, so the two checks sit on either side of the two-second limit.
TEST_F(HelpLine, DisappearsAfterItsTimeOfGameTime) {
    screen->ShowInventoryHelp("no room", 2.0f);
    for (int i = 0; i < 110; ++i)
        NextFrame(); // 1.83 s
    EXPECT_EQ(screen->ShownHelp(), "no room");
    // 110 + 15 = 125 frames, about 2.08 s, which is just past the limit. The expired line reads
    // back as an empty string.
    for (int i = 0; i < 15; ++i)
        NextFrame();
    EXPECT_EQ(screen->ShownHelp(), "");
}

// The help line's time is counted in scaled game time. The 300 frames would be 5 s at normal
// speed, well past the 2 s asked for, yet at scale 0 none of it counts.
TEST_F(HelpLine, StandsStillWhileTheGameIsFrozen) {
    screen->ShowInventoryHelp("no room", 2.0f);
    dv::Time::SetTimeScale(0);
    for (int i = 0; i < 300; ++i)
        NextFrame();
    EXPECT_EQ(screen->ShownHelp(), "no room");
    // The scale is set through a static call, not on the scene, so it is put back for the tests
    // that run after this one.
    dv::Time::SetTimeScale(1);
}

// The first line is shown for 50 frames (0.83 s) and the second for 30 (0.5 s). That is 1.33 s in
// total, so a timer left over from the first line would have wiped the second one at the 1 s mark.
TEST_F(HelpLine, ANewLineReplacesTheShownOneAndStartsItsOwnTime) {
    screen->ShowInventoryHelp("first", 1.0f);
    for (int i = 0; i < 50; ++i)
        NextFrame();
    screen->ShowInventoryHelp("second", 1.0f);
    for (int i = 0; i < 30; ++i)
        NextFrame(); // the first line's time is over; the second's is not
    EXPECT_EQ(screen->ShownHelp(), "second");
    // Hiding works at once, with about half a second of the second line's time still to run.
    screen->HideInventoryHelp();
    EXPECT_EQ(screen->ShownHelp(), "");
}

// Gives the screen just the bag cells, without buttons or a selected-item area, which is enough
// for a redraw started by the containers. The base SetUp has to run first, because it provides the
// engine and the screen used here.
class InventoryCells : public ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* bag = scene.CreateGameObject("Bag");
        // Cells are numbered from 1 while bag indexes start at 0, so the stack at index 0 is drawn
        // in Slot1.
        for (int i = 1; i <= 20; ++i) {
            dv::Transform* cell =
                &scene.CreateGameObject("Slot" + std::to_string(i), &bag->GetTransform())->GetTransform();
            // The child names matter: cells are looked up by paths such as "Slot1/Count", so a
            // renamed child would no longer be found.
            scene.CreateGameObject("Count", cell)->AddComponent<dv::Text>();
            scene.CreateGameObject("Level", cell)->AddComponent<dv::Text>();
            scene.CreateGameObject("Icon", cell)->AddComponent<dv::Image>();
        }
        screen->bagContent = &bag->GetTransform();
    }
    // Takes the cell number, not the bag index, and it must be 1 to 20 because the lookup result
    // is used unchecked.
    std::string Count(int cell) const {
        return screen->bagContent.Get()
            ->Find("Slot" + std::to_string(cell) + "/Count")
            ->GetGameObject()
            .GetComponent<dv::Text>()
            ->text;
    }
    const dv::Image& Icon(int cell) const {
        return *screen->bagContent.Get()
                    ->Find("Slot" + std::to_string(cell) + "/Icon")
                    ->GetGameObject()
                    .GetComponent<dv::Image>();
    }
};

// Draws a stack of two and then empties it, to see the same cell filled and cleared without a
// direct call to draw.
TEST_F(InventoryCells, EveryChangeRedrawsTheBagCountsAndIcons) {
    Types::Item* bandage = Ground("bangage");
    bandage->Icon = dv::TextureRef("Icons/bangage");
    // Moving the same item twice makes one stack of two at index 0. The pipe then becomes the
    // stack at index 1, and that is the one removed below, so the bandages stay whole.
    items->MoveToBag(*bandage);
    items->MoveToBag(*bandage);
    items->MoveToBag(*Ground<Types::Melee>("weapon_pipe"));
    items->RemoveFromInventory(SelectedType::Bag, 1); // any operation that redraws
    EXPECT_EQ(Count(1), "x2");
    EXPECT_EQ(Icon(1).sprite, "Icons/bangage");
    EXPECT_EQ(Icon(1).color.a, 1.0f);

    // The first call takes the stack from 2 to 1 and the second empties it. The cell must then
    // lose its count and sprite and turn its icon fully transparent, or the old picture would stay
    // in an empty cell.
    items->RemoveFromInventory(SelectedType::Bag, 0);
    items->RemoveFromInventory(SelectedType::Bag, 0);
    EXPECT_EQ(Count(1), "");
    EXPECT_EQ(Icon(1).sprite, "");
    EXPECT_EQ(Icon(1).color.a, 0.0f);
}

} // namespace

// The panel built in code around the scene's screen: the selected-item area, the three action
// buttons and the bag cells, with an interface table whose every text is its own key.
namespace {

namespace Types2 = Duskvane::Behaviour::Inventory::Types;
using Duskvane::InventoryScreen;

// Builds by hand the hierarchy the screen expects and hands it over through the screen's public
// fields. Tests then act as a player would: they put items into the containers, select one, press
// an action button and look at the containers, the captions or the help line.
class InventoryPanel : public ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        texts = scene.CreateGameObject("Texts")->AddComponent<Duskvane::UIText>();
        // With each text equal to its key, the tests can compare captions with keys and don't
        // depend on the wording of a language.
        for (const char* key :
             {"inventoryDrop", "inventoryDeactive", "inventoryInFirstSlot", "inventoryInSecondSlot",
              "inventoryEqiup", "inventoryUse", "inventoryOnBelt", "inventoryToBag", "inventoryNoFreeSpace",
              "inventoryDamage", "inventoryInterval", "inventoryLevelDesc", "inventoryLevelInappropriate",
              "inventoryHealth", "inventoryGuard", "inventoryAccuracy", "inventoryLand", "inventoryNoLand",
              "inventoryMaxPlantsWerePlanted"})
            texts->textForCurrentLanguage[key] = key;
        // These two carry a placeholder for a number, so a minimum level of 5 is shown as "Lv. 5".
        texts->textForCurrentLanguage["inventoryCost"] = "Price: {0}";
        texts->textForCurrentLanguage["inventoryLevelIcon"] = "Lv. {0}";

        dv::Transform* panel = &screen->GetGameObject().GetTransform();
        dv::GameObject* body = scene.CreateGameObject("Panel", panel);
        screen->inventoryPanel = body;
        dv::GameObject* selected = scene.CreateGameObject("Selected", &body->GetTransform());
        for (const char* part : {"Name", "Description", "Cost"})
            scene.CreateGameObject(part, &selected->GetTransform())->AddComponent<dv::Text>();
        dv::GameObject* bar = scene.CreateGameObject("StateProgressBar", &selected->GetTransform());
        scene.CreateGameObject("State", &bar->GetTransform())->AddComponent<dv::Image>();
        screen->selectedContent = &selected->GetTransform();
        // Loops over the addresses of the screen's three button fields, so that each field
        // receives its own widget. The Text child is where a button's caption can be written.
        for (auto* button : {&screen->descButton1, &screen->descButton2, &screen->descButton3}) {
            dv::GameObject* widget = scene.CreateGameObject("DescButton", &body->GetTransform());
            *button = widget->AddComponent<dv::Button>();
            scene.CreateGameObject("Text", &widget->GetTransform())->AddComponent<dv::Text>();
        }
        dv::GameObject* bag = scene.CreateGameObject("Bag", &body->GetTransform());
        for (int i = 1; i <= 20; ++i) {
            dv::GameObject* cell = scene.CreateGameObject("Slot" + std::to_string(i), &bag->GetTransform());
            // These cells also carry a Button, unlike those of InventoryCells, because this panel
            // is wired for selection.
            cell->AddComponent<dv::Button>();
            scene.CreateGameObject("Count", &cell->GetTransform())->AddComponent<dv::Text>();
            scene.CreateGameObject("Level", &cell->GetTransform())->AddComponent<dv::Text>();
            scene.CreateGameObject("Icon", &cell->GetTransform())->AddComponent<dv::Image>();
        }
        screen->bagContent = &bag->GetTransform();
        // Has to come after the fields above are filled, since this frame is when the screen uses
        // them.
        NextFrame(); // the screen wires its cells and hides its panel
        // Starts the player hurt, so that a bandage offers its use. With 20 points of healing the
        // expected result is 40.
        stats->SetHealth(20);
    }
    // Opening the inventory freezes the game, and one test even ends frozen. Resetting here also
    // covers a test that an ASSERT cut short.
    void TearDown() override { dv::Time::SetTimeScale(1); }

    // Captions in button order, 1 to 3. An empty string means the button offers nothing for the
    // selected item.
    std::vector<std::string> Captions() const {
        return {screen->ActionCaption(1), screen->ActionCaption(2), screen->ActionCaption(3)};
    }
    // Damage and interval are fixed because the description test expects them in its text as 12
    // and 0.8. A minimum level of 0 lets a player of level 1 use the weapon.
    Types2::Melee* Weapon(int minLevel) {
        auto* weapon = Ground<Types2::Melee>("weapon_pipe");
        weapon->MinLevel = minLevel;
        weapon->Damage = 12;
        weapon->Interval = 0.8f;
        return weapon;
    }
    Types2::Provision* Bandage() {
        auto* bandage = Ground<Types2::Provision>("bangage");
        bandage->HealthRecovery = 20;
        return bandage;
    }

    Duskvane::UIText* texts = nullptr;
};

// Runs one table of items and places against the three captions. The button positions carry
// meaning: the third is for dropping, the first two depend on the class and on where the item
// lies.
TEST_F(InventoryPanel, EachItemClassOffersItsActionsWhereItLies) {
    using V = std::vector<std::string>;
    // The place function is stored and called later, after the loop has reset the scene, so a case
    // can set its own health or level on top of the defaults. The index counts from 0 in the bag
    // and on the belt; for Slot it is the slot number, 0 for the outfit and 1 or 2 for weapons.
    struct Case {
        const char* name;
        std::function<void()> place; // puts the item into the containers
        SelectedType type;
        int index;
        V captions;
    };
    const Case cases[] = {
        {"bandage while hurt",
         [&] { items->MoveToBag(*Bandage()); },
         SelectedType::Bag,
         0,
         {"inventoryUse", "", "inventoryDrop"}},
        {"bandage at full health",
         [&] {
             // Overrides the loop's health of 20. With nothing to heal, the use caption disappears
             // and only dropping is left.
             stats->SetHealth(100);
             items->MoveToBag(*Bandage());
         },
         SelectedType::Bag,
         0,
         {"", "", "inventoryDrop"}},
        {"pipe in the bag",
         [&] { items->MoveToBag(*Weapon(0)); },
         SelectedType::Bag,
         0,
         {"inventoryInFirstSlot", "inventoryInSecondSlot", "inventoryDrop"}},
        {"weapon above the player's level",
         [&] {
             // One level short of the weapon's minimum of 5, which takes away both slot actions.
             // The next case shows that an equal level is enough.
             stats->SetLevel(4);
             items->MoveToBag(*Weapon(5));
         },
         SelectedType::Bag,
         0,
         {"", "", "inventoryDrop"}},
        {"weapon at the player's level",
         [&] {
             stats->SetLevel(5);
             items->MoveToBag(*Weapon(5));
         },
         SelectedType::Bag,
         0,
         {"inventoryInFirstSlot", "inventoryInSecondSlot", "inventoryDrop"}},
        {"pipe in weapon slot 2",
         [&] {
             items->MoveToBag(*Weapon(0));
             // Takes bag index 0 into weapon slot 2. A worn item offers taking off in place of the
             // two slot choices.
             items->EquipItem(0, 2);
         },
         SelectedType::Slot,
         2,
         {"inventoryDeactive", "", "inventoryDrop"}},
        {"outfit in the bag",
         [&] { items->MoveToBag(*Ground<Types2::Outfit>("OutfitJacket")); },
         SelectedType::Bag,
         0,
         {"inventoryEqiup", "", "inventoryDrop"}},
        {"outfit worn",
         [&] {
             items->MoveToBag(*Ground<Types2::Outfit>("OutfitJacket"));
             items->EquipItem(0, 0);
         },
         SelectedType::Slot,
         0,
         {"inventoryDeactive", "", "inventoryDrop"}},
        {"arrows in the bag",
         [&] { items->MoveToBag(*Ground<Types2::Ammo>("AmmoArrow")); },
         SelectedType::Bag,
         0,
         {"inventoryOnBelt", "", "inventoryDrop"}},
        {"arrow on the belt",
         [&] { items->MoveToBelt(*Ground<Types2::Ammo>("AmmoArrow")); },
         SelectedType::Belt,
         0,
         {"inventoryToBag", "", "inventoryDrop"}},
        {"quest item that may not be dropped",
         [&] {
             auto* quest = Ground<Types2::NoUse>("nouse_photo_quest");
             // Clearing the flag removes the last remaining action, so all three captions are
             // empty although the item can still be selected.
             quest->isDroped = false;
             items->MoveToBag(*quest);
         },
         SelectedType::Bag,
         0,
         {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so containers, health and level go back to known values
        // before each of them.
        items->ItemsInInventory = {};
        stats->SetHealth(20);
        stats->SetLevel(1);
        c.place();
        screen->SelectItem(c.type, c.index);
        // Without a selected item the captions would say nothing about the case, so the test stops
        // here and the trace names the culprit.
        ASSERT_NE(screen->SelectedItem(), nullptr);
        EXPECT_EQ(Captions(), c.captions);
    }
}

// Health goes from 20 to 40. The bandage was the only one, so its stack disappears and the
// selection must go with it instead of pointing at a removed item.
TEST_F(InventoryPanel, UsingTheBandageHealsAndTakesItFromTheBag) {
    items->MoveToBag(*Bandage());
    screen->SelectItem(SelectedType::Bag, 0);
    screen->PressAction(1);
    EXPECT_EQ(stats->Health(), 40);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_EQ(screen->SelectedItem(), nullptr); // the redraw forgot the selection
}

TEST_F(InventoryPanel, ThePipeGoesIntoTheChosenWeaponSlotAndComesBackToTheBag) {
    // The number serves twice: it is the button pressed and the weapon slot that button fills.
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        items->ItemsInInventory = {};
        items->MoveToBag(*Weapon(0));
        screen->SelectItem(SelectedType::Bag, 0);
        screen->PressAction(slot);
        // A reference to the slot itself, not a copy of its content, so the check after taking the
        // pipe off sees the slot emptied.
        const auto& held = slot == 1 ? Content().ItemInSlot1 : Content().ItemInSlot2;
        ASSERT_NE(held.Get(), nullptr);
        EXPECT_EQ(held.Get()->ID, "weapon_pipe");
        EXPECT_EQ(StackCount(), 0);

        screen->SelectItem(SelectedType::Slot, slot);
        // For an equipped item the first button takes it off, whichever weapon slot it came from.
        screen->PressAction(1);
        EXPECT_EQ(held.Get(), nullptr);
        ASSERT_EQ(StackCount(), 1);
        EXPECT_EQ(StackItem(0)->ID, "weapon_pipe");
    }
}

TEST_F(InventoryPanel, DroppingPutsOneOfTheStackOnTheGround) {
    items->MoveToBag(*Bandage());
    items->MoveToBag(*Bandage());
    // Counted after both bandages went into the bag, so the difference of one comes from the drop
    // alone.
    const int before = collection->ChildCount();
    screen->SelectItem(SelectedType::Bag, 0);
    screen->PressAction(3);
    EXPECT_EQ(CountAt(0), 1);
    EXPECT_EQ(collection->ChildCount(), before + 1);
}

TEST_F(InventoryPanel, TakingOffTheOutfitWithAFullBagKeepsItOnAndSaysSo) {
    items->MoveToBag(*Ground<Types2::Outfit>("OutfitJacket"));
    // Equipping moves the jacket out of the bag and frees its place. The 20 items added next
    // therefore fill the bag completely and leave the jacket nowhere to return to.
    items->EquipItem(0, 0);
    FillBag(20);
    screen->SelectItem(SelectedType::Slot, 0);
    screen->PressAction(1);
    // The refusal must leave the outfit in its slot; clearing the slot before checking for room
    // would lose the jacket.
    EXPECT_NE(Content().Outfit.Get(), nullptr);
    EXPECT_EQ(screen->ShownHelp(), "inventoryNoFreeSpace");
}

// One press moves one arrow. The bag keeps arrows as a single stack with a count, while the belt
// holds each as its own entry, so two presses give two belt entries.
TEST_F(InventoryPanel, MovingArrowsToTheBeltKeepsTheStackSelectedWhileSomeAreLeft) {
    for (int i = 0; i < 2; ++i)
        items->MoveToBag(*Ground<Types2::Ammo>("AmmoArrow"));
    screen->SelectItem(SelectedType::Bag, 0);
    screen->PressAction(1);
    EXPECT_EQ(Content().ItemsOnBelt.size(), 1u);
    ASSERT_NE(screen->SelectedItem(), nullptr);
    EXPECT_EQ(CountAt(0), 1);
    // Pressed without selecting again, which works only because the selection survived the first
    // move. This press takes the last arrow, the stack goes away and the selection is cleared.
    screen->PressAction(1);
    EXPECT_EQ(Content().ItemsOnBelt.size(), 2u);
    EXPECT_EQ(screen->SelectedItem(), nullptr);

    // The way back also moves a single arrow: one stays on the belt and one forms a new stack in
    // the bag.
    screen->SelectItem(SelectedType::Belt, 0);
    screen->PressAction(1);
    EXPECT_EQ(Content().ItemsOnBelt.size(), 1u);
    EXPECT_EQ(StackCount(), 1);
}

// A weapon of level 5 is looked at by a player of level 4 and then of level 5. The mark keeps its
// text and changes only its colour, while the description loses its warning line.
TEST_F(InventoryPanel, TheLevelMarkAndTheDescriptionFollowThePlayersLevel) {
    stats->SetLevel(4);
    items->MoveToBag(*Weapon(5));
    screen->DrawItems();
    const auto* mark =
        screen->bagContent.Get()->Find("Slot1/Level")->GetGameObject().GetComponent<dv::Text>();
    EXPECT_EQ(mark->text, "Lv. 5");
    EXPECT_EQ(mark->color, screen->unvaialableLevelColor);
    // The player's level is passed in as an argument, so the text can be checked without drawing.
    // The warning stands after the closing colour tag and so keeps the default colour; its line
    // break appears only together with it.
    EXPECT_EQ(InventoryScreen::DescriptionOf(*StackItem(0), 4),
              "<color=#BBC1FFFF>inventoryDamage: 12\ninventoryInterval: 0.8\ninventoryLevelDesc: 5</color>\n"
              "inventoryLevelInappropriate");
    stats->SetLevel(5);
    // The colour is checked after a fresh draw, since the mark was last painted for level 4.
    screen->DrawItems();
    EXPECT_EQ(mark->color, screen->availableLevelColor);
    EXPECT_EQ(InventoryScreen::DescriptionOf(*StackItem(0), 5),
              "<color=#BBC1FFFF>inventoryDamage: 12\ninventoryInterval: 0.8\ninventoryLevelDesc: 5</color>");
}

// Opening and closing are followed by the freeze flag. The counter ends at 1, so the event belongs
// to closing and opening does not raise it.
TEST_F(InventoryPanel, OpeningFreezesTheGameAndClosingRaisesTheEventAndUnfreezes) {
    int closed = 0;
    screen->OnCloseInventory.Add([&] { ++closed; });
    screen->SetVisbily(true);
    EXPECT_TRUE(screen->Visbily());
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    screen->SetVisbily(false);
    EXPECT_FALSE(screen->Visbily());
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
    EXPECT_EQ(closed, 1);

    Duskvane::GameManager::SetFreezeGame(true); // another screen is open
    // The request is refused while the game is already frozen, so the inventory cannot open on top
    // of the other screen.
    screen->SetVisbily(true);
    EXPECT_FALSE(screen->Visbily());
}

// Each case first plants one crop at the origin out of three sprouts, leaving one crop and two
// sprouts. It then sets the conditions under test and tries to plant a second.
TEST_F(InventoryPanel, ASproutIsPlantedFromTheBagOnlyInsideTheFieldAndWhereThereIsRoom) {
    dv::Scene& scene = engine.ActiveScene();
    auto* area = scene.CreateGameObject("PlantingArea")->AddComponent<Duskvane::PlantingArea>();
    dv::Transform* root = &dv::GameObject::Find("Player")->GetTransform();
    area->playerTransform = root;
    // Moves the same sprout n times, which gives a single stack of n at bag index 0.
    auto sprouts = [&](int n) {
        auto* sprout = Ground<Types2::Sprout>("nouse_sprouts_food_start_game");
        sprout->landedPlant = dv::TemplateRef("Items/Plants/landed_plant_food_start_game");
        for (int i = 0; i < n; ++i)
            items->MoveToBag(*sprout);
    };
    // The last two numbers describe the end of the case: success gives 2 crops and 1 sprout, a
    // refusal leaves 1 and 2.
    struct Case {
        const char* name;
        bool inField;
        int maxPlants;
        float fromCrop; // how far the player stands from the one crop already planted
        std::string caption, help;
        int plantedAfter, sproutsLeft;
    };
    // The distances bracket the spacing rule: 1.5 from the crop is accepted and 1.4 is not. In the
    // last case the distance is ample, but a limit of 1 is already used up by the first crop.
    const Case cases[] = {
        {"outside the field", false, 10, 5.0f, "", "", 1, 2},
        {"in the field with room", true, 10, 1.5f, "inventoryLand", "", 2, 1},
        {"right next to a crop", true, 10, 1.4f, "inventoryLand", "inventoryNoLand", 1, 2},
        {"with the field full", true, 1, 5.0f, "inventoryLand", "inventoryMaxPlantsWerePlanted", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The planting area is shared by the cases, so the crops of the previous one are destroyed
        // as well as taken off the list; clearing the list alone would leave their objects in the
        // scene.
        for (auto& crop : area->landedPlants)
            if (crop.Get()) dv::GameObject::Destroy(&crop.Get()->GetGameObject());
        area->landedPlants.clear();
        items->ItemsInInventory = {};
        screen->HideInventoryHelp();
        root->SetPosition({0, 1, 0});
        sprouts(3);
        screen->SelectItem(SelectedType::Bag, 0);
        screen->PressAction(1); // no action outside the field
        area->InLandingZone = true;
        screen->SelectItem(SelectedType::Bag, 0);
        screen->PressAction(1); // the crop that is already there
        area->InLandingZone = c.inField;
        area->maxPlantsCount = c.maxPlants;
        root->SetPosition({c.fromCrop, 0, 0}); // level with the crop, which lies a unit below its planter

        // Selected again after the field flag and position changed, so that the caption belongs to
        // the new situation.
        screen->SelectItem(SelectedType::Bag, 0);
        EXPECT_EQ(screen->ActionCaption(1), c.caption);
        screen->PressAction(1);
        EXPECT_EQ(screen->ShownHelp(), c.help);
        EXPECT_EQ(area->landedPlants.size(), size_t(c.plantedAfter));
        // At most two of the three sprouts are ever planted, so one stack must remain and reading
        // its count is valid.
        ASSERT_EQ(StackCount(), 1);
        EXPECT_EQ(CountAt(0), c.sproutsLeft);
    }
}

} // namespace
