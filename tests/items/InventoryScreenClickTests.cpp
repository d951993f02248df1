// The inventory as a player meets it in the display's test ground: the display's bag button opens
// the panel, a click on the pipe's cell selects it and a click on the first action puts it into
// weapon slot 1 - all through the interface's real input.
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "items/InventoryContent.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "tests/items/DisplayTestGround.h"
#include "ui/GameUIManager.h"

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Duskvane;

// The display's test ground loaded, with its inventory and the player's containers.
class InventoryInTheDisplay : public DuskvaneTest::DisplayTestGround {
protected:
    void SetUp() override {
        ASSERT_TRUE(dv::SceneManager::LoadScene("HudTest"));
        // The two instances are asked for only after the scene is loaded and has run a few frames.
        Frames(3);
        items = ItemsManager::Instance();
        screen = InventoryScreen::Instance();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use both pointers without checking them again.
        ASSERT_TRUE(items && screen);
        // Double clicks are judged by this clock alone, which stands still unless a test moves it.
        screen->clickClock = [this] { return clickSeconds; };
    }
    // Finds the middle of an element, named by its path under the panel's box. A path that leads
    // nowhere gives (-1, -1), a point outside the screen, so a misspelt name makes a drag miss
    // instead of crashing the test.
    dv::Vector2 Centre(const std::string& element) const {
        dv::Transform* t =
            dv::GameObject::Find("HUD")->GetTransform().Find("SafeArea/InventoryScreen/Panel/Box/" + element);
        return t ? dv::RectTransform::Of(*t)->WorldRect().center() : dv::Vector2{-1, -1};
    }
    /// A finger goes down on one element, moves onto the other in eight steps and lifts.
    void Drag(const std::string& from, const std::string& to) {
        // Both centres are read once, before the script runs, and go into it as plain coordinates.
        // The panel must therefore be open and laid out already, and must not move during the
        // drag.
        const dv::Vector2 a = Centre(from), b = Centre(to);
        std::string error;
        auto script = dv::AutomationScript::Parse(
            std::to_string(dv::Time::FrameCount() + 1) + " drag " + std::to_string(a.x) + " " +
                std::to_string(a.y) + " " + std::to_string(b.x) + " " + std::to_string(b.y) + " steps 8\n",
            error, "drag");
        ASSERT_TRUE(script) << error;
        dv::AutomationRunner::Of(engine).Load(*script);
        // The eight steps of the move and four frames more, for the press, the release and the
        // screen's answer.
        Frames(12);
    }
    // Puts all containers into one line that a test can compare as a whole: the bag, the belt,
    // then outfit, weapon slot 1 and weapon slot 2. An empty place reads "-", so a jacket worn
    // with a bandage in the bag gives "bag: bangage | belt: | OutfitJacket - -".
    std::string Containers() const {
        const InventoryContent& c = items->ItemsInInventory;
        auto name = [](const ItemsManager::Item* item) { return item ? item->ID : std::string("-"); };
        std::string text = "bag:";
        for (const auto& item : c.ItemsInBag)
            text += " " + name(item.Get());
        text += " | belt:";
        for (const auto& item : c.ItemsOnBelt)
            text += " " + name(item.Get());
        return text + " | " + name(c.Outfit.Get()) + " " + name(c.ItemInSlot1.Get()) + " " +
               name(c.ItemInSlot2.Get());
    }
    ItemsManager* items = nullptr;
    InventoryScreen* screen = nullptr;
    // The time that clickClock reports. Unless a test adds to it, all its clicks happen at the
    // same moment, so two on the same cell are as quick as a double click can be.
    double clickSeconds = 0;
};

TEST_F(InventoryInTheDisplay, APlayerOpensItSelectsThePipeAndEquipsItByClicking) {
    const ItemsManager::Item* pipe = ItemsManager::FindItemTemplate("weapon_pipe");
    ASSERT_TRUE(pipe);
    // The only item in the bag, so it appears in the first cell, Bag/Slot1; cells are counted from
    // 1.
    ASSERT_TRUE(items->MoveToBag(*pipe));
    EXPECT_FALSE(screen->Visbily());
    EXPECT_FALSE(GameManager::FreezeGame());

    const std::string panel = "HUD/SafeArea/InventoryScreen/Panel/Box/";
    std::string error;
    // A script counts the game's frames; clicks land where the last layout put an element, so each
    // waits a few frames after what it needs. The press and its release take two.
    const int64_t start = dv::Time::FrameCount();
    // The first click is due one frame after start and each "+4" counts from the command before
    // it, so the clicks fall on frames 1, 5 and 9. The checks below stand at 3, 7 and 11, two
    // frames after each click, when its release has been handled.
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
    // Takes a frame counted from start and runs only the frames still missing, whatever has run
    // before. Calls must go upwards: for a frame already past the count is negative and nothing
    // runs.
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
    // Equipping moves the pipe; it must not stay in the bag as well.
    EXPECT_TRUE(items->ItemsInInventory.ItemsInBag.empty());
}

TEST_F(InventoryInTheDisplay, TheFirstClickRightAfterTheKeyOpenedThePanelSelects) {
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    const std::string cell = "HUD/SafeArea/InventoryScreen/Panel/Box/Bag/Slot1";
    // Both keys that open the panel are tried with the click one, two and three frames behind. The
    // early clicks matter most, because the panel has then only just appeared and its cells must
    // already be where the click lands.
    for (const char* key : {"I", "Tab"})
        for (int wait = 1; wait <= 3; ++wait) {
            SCOPED_TRACE(std::string(key) + " and a click " + std::to_string(wait) + " frame(s) later");
            std::string error;
            auto script =
                dv::AutomationScript::Parse(std::to_string(dv::Time::FrameCount() + 1) + " tap " + key +
                                                "\n+" + std::to_string(wait) + " click " + cell + "\n",
                                            error, "key and click");
            ASSERT_TRUE(script) << error;
            dv::AutomationRunner& runner = dv::AutomationRunner::Of(engine);
            runner.Load(*script);
            // The key is tapped on frame 1 and the click comes on frame 1 + wait, so wait + 3
            // frames end two after the click. For a wait of 2 that is the key on 1, the click on 3
            // and the check after 5.
            Frames(wait + 3);
            ASSERT_TRUE(runner.Errors().empty()) << runner.Errors().front();
            ASSERT_TRUE(screen->Visbily());
            ASSERT_NE(screen->SelectedItem(), nullptr);
            EXPECT_EQ(screen->SelectedItem()->ID, "weapon_pipe");
            // The next round has to start from a closed panel, or its key would not be opening
            // anything.
            screen->SetVisbily(false);
            Frames(2);
        }
}

TEST_F(InventoryInTheDisplay, EscapeClosesTheOpenInventoryAndOnlyThat) {
    GameUIManager* ui = GameUIManager::Instance();
    ASSERT_TRUE(screen && ui);
    dv::InputSystem& input = dv::InputSystem::Of(engine);
    // Press and release each get a frame of their own. If both were injected before a single step,
    // the game might never see the key down.
    auto tap = [&](dv::KeyCode key) {
        input.InjectKey(key, true);
        Frames(1);
        input.InjectKey(key, false);
        Frames(1);
    };
    tap(dv::KeyCode::I);
    ASSERT_TRUE(screen->Visbily());
    // The stats panel answers to Escape too, so closing the inventory must use up the key press
    // for that frame.
    tap(dv::KeyCode::Escape);
    EXPECT_FALSE(screen->Visbily());
    EXPECT_FALSE(GameManager::FreezeGame());
    EXPECT_FALSE(ui->VisiblePlayerStatsScreen()) << "the same Escape does not open the stats panel";
}

TEST_F(InventoryInTheDisplay, InTheFirstPhaseThePointerLeadsFromTheCellToTheActionUntilTheItemIsGone) {
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    // The handler is added before the panel opens, so the screen finds the list whenever it asks
    // for it.
    const dv::EventToken asked =
        InventoryScreen::OnTutorialItemsAsked().Add([](std::vector<std::string>& ids) {
            // The bandage is named first but is not in the bag, so the pointer has to pass over it
            // and lead to the pipe.
            ids = {"bangage", "weapon_pipe"};
        });
    const std::string box = "HUD/SafeArea/InventoryScreen/Panel/Box/";
    // True only when the pointer is shown and stands on the element's position, within a hundredth
    // of a unit. An element that cannot be found counts as false, not as an error.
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
    // Thirty frames of 1/60 second are the half second after which the pointer has checked again.
    Frames(30);
    EXPECT_FALSE(screen->HelpPointerShown());
    // The event is static, so a handler left in it would go on naming tutorial items in later
    // tests.
    InventoryScreen::OnTutorialItemsAsked().Remove(asked);
}

TEST_F(InventoryInTheDisplay, ADoubleClickOnACellDoesItsFirstActionAndTwoSlowClicksOnlySelect) {
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    const std::string cell = "HUD/SafeArea/InventoryScreen/Panel/Box/Bag/Slot1";
    Click("HUD/SafeArea/BtnInventory");
    Click(cell);
    // The clicks come at 0, 0.5 and 0.7 seconds. The second is too late to pair with the first, so
    // it only selects and becomes the first of a new pair; the third follows it by 0.2 and equips
    // the pipe. The limit for a double click thus lies between 0.2 and 0.5 seconds.
    clickSeconds += 0.5; // too slow for a double click
    Click(cell);
    EXPECT_EQ(items->ItemsInInventory.ItemInSlot1.Get(), nullptr);
    ASSERT_NE(screen->SelectedItem(), nullptr);
    clickSeconds += 0.2;
    Click(cell);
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
    // Makes sure that the bandage is really gone. Otherwise the next click would land on the
    // bandage again and the checks below would say nothing about the pipe.
    ASSERT_FALSE(items->ContainItemAnywhere("bangage"));
    // The same cell at the same clock time, but with another item in it. Going by cell and time
    // alone, the screen would take this for a double click and equip the pipe.
    Click(box + "Bag/Slot1");
    EXPECT_EQ(items->ItemsInInventory.ItemInSlot1.Get(), nullptr) << "only selected, not equipped";
    ASSERT_NE(screen->SelectedItem(), nullptr);
    EXPECT_EQ(screen->SelectedItem()->ID, "weapon_pipe");
}

// What a drag with the pointer from one cell of the open panel onto another does.
struct CellDrag {
    // Names the case in failure messages and, through the generator at the end of the suite, in
    // the test's name. It must differ from the other cases and hold only letters, digits, spaces
    // and apostrophes.
    const char* what;
    std::vector<const char*> bag; ///< put into the bag first
    // Runs once the bag is filled and before the panel opens, for cases that start with something
    // worn or on the belt. Left empty, it is skipped.
    std::function<void(ItemsManager&)> before;
    const char* from; ///< under the panel's box
    const char* to;
    // Compared letter by letter with what Containers() returns. Where a drop is refused, it
    // describes the state before the drag.
    const char* after; ///< the containers then
};

// GoogleTest finds this by argument lookup in the type's own namespace and prints the label
// instead of the struct's raw bytes.
void PrintTo(const CellDrag& c, std::ostream* os) {
    *os << c.what;
}

class DraggingInTheDisplay : public InventoryInTheDisplay, public ::testing::WithParamInterface<CellDrag> {};

TEST_P(DraggingInTheDisplay, MovesTheItemWhereTheDropMakesSense) {
    const CellDrag& c = GetParam();
    for (const char* id : c.bag)
        ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate(id))) << id;
    if (c.before) c.before(*items);
    Click("HUD/SafeArea/BtnInventory");
    ASSERT_TRUE(screen->Visbily());
    // The drag reads the cells' places from the layout, so it can only come after the click that
    // opened the panel.
    Drag(c.from, c.to);
    EXPECT_EQ(Containers(), c.after);
    // The drag must be over and its icon hidden after a refused drop as well as after a move, or
    // the icon would stay on the screen.
    EXPECT_FALSE(screen->Dragging());
    EXPECT_FALSE(screen->dragIcon.Get()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->Visbily());
}

// Cells are counted from 1, but the calls in before take bag positions from 0: EquipItem(0, 1)
// puts the bag's first item into Weapon1. Bag and belt close up, so an item dropped on Belt/Slot4
// or Bag/Slot7 ends up behind the last one held and leaves no gap. A weapon on the outfit slot, an
// outfit above the player's level, a bandage on the belt and a drag from an empty cell change
// nothing.
INSTANTIATE_TEST_SUITE_P(Cells, DraggingInTheDisplay,
                         ::testing::Values(CellDrag{"a weapon into the second weapon slot",
                                                    {"weapon_pipe"},
                                                    {},
                                                    "Bag/Slot1",
                                                    "Slots/Weapon2",
                                                    "bag: | belt: | - - weapon_pipe"},
                                           CellDrag{"a weapon onto the outfit slot",
                                                    {"weapon_pipe"},
                                                    {},
                                                    "Bag/Slot1",
                                                    "Slots/Outfit",
                                                    "bag: weapon_pipe | belt: | - - -"},
                                           CellDrag{"an outfit onto its slot",
                                                    {"bangage", "OutfitJacket"},
                                                    {},
                                                    "Bag/Slot2",
                                                    "Slots/Outfit",
                                                    "bag: bangage | belt: | OutfitJacket - -"},
                                           CellDrag{"an outfit above the player's level",
                                                    {"OutfitLeather"},
                                                    {},
                                                    "Bag/Slot1",
                                                    "Slots/Outfit",
                                                    "bag: OutfitLeather | belt: | - - -"},
                                           CellDrag{"a worn weapon back into the bag",
                                                    {"MeleeKnife"},
                                                    [](ItemsManager& m) { m.EquipItem(0, 1); },
                                                    "Slots/Weapon1",
                                                    "Bag/Slot7",
                                                    "bag: MeleeKnife | belt: | - - -"},
                                           CellDrag{"arrows onto the belt",
                                                    {"AmmoArrow", "AmmoArrow"},
                                                    {},
                                                    "Bag/Slot1",
                                                    "Belt/Slot4",
                                                    "bag: AmmoArrow | belt: AmmoArrow | - - -"},
                                           CellDrag{"an arrow from the belt into the bag",
                                                    {"AmmoArrow"},
                                                    [](ItemsManager& m) { m.MoveToBeltFromBag(0); },
                                                    "Belt/Slot1",
                                                    "Bag/Slot3",
                                                    "bag: AmmoArrow | belt: | - - -"},
                                           CellDrag{"a bandage onto the belt",
                                                    {"bangage"},
                                                    {},
                                                    "Bag/Slot1",
                                                    "Belt/Slot1",
                                                    "bag: bangage | belt: | - - -"},
                                           CellDrag{"from an empty cell",
                                                    {"weapon_pipe"},
                                                    {},
                                                    "Bag/Slot5",
                                                    "Slots/Weapon1",
                                                    "bag: weapon_pipe | belt: | - - -"}),
                         [](const ::testing::TestParamInfo<CellDrag>& info) {
                             // Builds the test's name from the label, since GoogleTest accepts no
                             // spaces or apostrophes there. Both are dropped and the next letter
                             // becomes a capital: "an outfit above the player's level" turns into
                             // AnOutfitAboveThePlayerSLevel.
                             std::string name;
                             bool upper = true;
                             for (const char* p = info.param.what; *p; ++p) {
                                 if (*p == ' ' || *p == '\'') {
                                     upper = true;
                                     continue;
                                 }
                                 // The cast is needed because toupper is undefined for negative
                                 // values, which a plain char can have.
                                 name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                 upper = false;
                             }
                             return name;
                         });

TEST_F(InventoryInTheDisplay, ADragIsNoClickAndTheClickAfterItOnlySelects) {
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("weapon_pipe")));
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("AmmoArrow")));
    const std::string box = "HUD/SafeArea/InventoryScreen/Panel/Box/";
    Click("HUD/SafeArea/BtnInventory");
    // This click starts a possible double click, which the drag has to cancel.
    Click(box + "Bag/Slot1");
    ASSERT_NE(screen->SelectedItem(), nullptr);
    // Dragged onto the arrows' cell: nothing moves, and the drag was no click, so the next click on
    // the pipe (the clock standing still) is a first one again.
    Drag("Bag/Slot1", "Bag/Slot2");
    EXPECT_EQ(Containers(), "bag: weapon_pipe AmmoArrow | belt: | - - -");
    Click(box + "Bag/Slot1");
    EXPECT_EQ(items->ItemsInInventory.ItemInSlot1.Get(), nullptr);
}

TEST_F(InventoryInTheDisplay, TheBagBeltAndSlotsAreCaptionedInEveryLanguageOnOneLineInsideTheirBoxes) {
    struct Caption {
        const char* name;
        const char* captioned; ///< the container it stands over
    };
    const Caption captions[] = {{"BagCaption", "Bag"},
                                {"BeltCaption", "Belt"},
                                {"OutfitCaption", "Slots/Outfit"},
                                {"Weapon1Caption", "Slots/Weapon1"},
                                {"Weapon2Caption", "Slots/Weapon2"}};
    Click("HUD/SafeArea/BtnInventory");
    ASSERT_TRUE(screen->Visbily());
    dv::Transform& box =
        *dv::GameObject::Find("HUD")->GetTransform().Find("SafeArea/InventoryScreen/Panel/Box");
    // Reads the rectangle anew on each call, since a change of language may move or resize
    // elements. A path that leads nowhere gives an empty rectangle.
    auto rectOf = [&](const std::string& path) {
        dv::Transform* t = box.Find(path);
        return t ? dv::RectTransform::Of(*t)->WorldRect() : dv::Rect{};
    };
    const dv::Rect panel = dv::RectTransform::Of(box)->WorldRect();
    // A set, so that two languages with the same word, or one falling back to another's text,
    // leave fewer entries than there are languages.
    std::set<std::string> bagWords;
    for (int language : GameSettings::AviableLanguages) {
        GameSettings::SetCurrentLanguage(language);
        // The captions take on the new language and are laid out again before anything is
        // measured; without this the checks could see the previous language's sizes.
        Frames(2);
        dv::Canvas::ForceUpdateCanvases();
        for (const Caption& c : captions) {
            SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(language));
            const dv::Transform* t = box.Find(c.name);
            ASSERT_NE(t, nullptr);
            const dv::Text* text = t->GetGameObject().GetComponent<dv::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->text.empty());
            EXPECT_EQ(text->text.find("inventory"), std::string::npos) << "a key, not a text: " << text->text;
            if (std::string(c.name) == "BagCaption") bagWords.insert(text->text);
            const dv::TextLayout& layout = text->GetLayout();
            // The text must neither wrap nor be cut off; a cut text could pass the width check
            // below although part of it is missing.
            EXPECT_EQ(layout.lines.size(), 1u) << text->text;
            EXPECT_FALSE(layout.truncated);
            const dv::Rect caption = rectOf(c.name);
            const dv::Rect container = rectOf(c.captioned);
            // Half a unit of tolerance for rounding in the layout.
            EXPECT_LE(layout.width, caption.width + 0.5f) << text->text;
            EXPECT_GE(caption.xMin(), panel.xMin());
            EXPECT_LE(caption.xMax(), panel.xMax());
            EXPECT_LE(caption.yMax(), panel.yMax());
            EXPECT_FALSE(caption.Overlaps(container)) << "the caption covers no cell";
            // The y axis points up, so standing over a container means starting at its upper edge
            // or higher. For a container whose top is at 400, this check and the next allow a
            // caption's lower edge from 399.5 to just under 430.
            EXPECT_GE(caption.yMin(), container.yMax() - 0.5f) << "it stands over what it names";
            EXPECT_LT(caption.yMin() - container.yMax(), 30.0f) << "and close to it";
        }
    }
    EXPECT_EQ(bagWords.size(), GameSettings::AviableLanguages.size()) << "each language its own word";
}

} // namespace
