// The camp's field in chapter one as the game loads it: the start sprouts go into the ground, and a
// raider comes once the last one is planted.
#include "characters/PeopleController.h"
#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "items/InventoryScreen.h"
#include "items/ItemsManager.h"
#include "items/PlantingArea.h"
#include "items/SelectedType.h"
#include "items/Sprout.h"
#include "story/StoryManager.h"
#include "story/StoryRequests.h"
#include "story/StoryScript.h"
#include "story/chapter1/Planting.h"
#include "world/LocationRequests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Duskvane::ItemsManager;
using Duskvane::PlantingArea;
using Duskvane::StoryManager;
using Phase = StoryManager::StoryPhase;
namespace Types = Duskvane::Behaviour::Inventory::Types;

// Loads the village scene and sets the planting phase on top of it. SetUp gathers the managers and
// the player's root, puts three start sprouts in the bag, connects the listeners and then enters
// the phase; the tests move the player with StandAt and read the recorded requests. If a fatal
// check fails in SetUp, the test body is skipped but TearDown still runs.
class CampField : public ::testing::Test {
protected:
    void SetUp() override {
        Duskvane::GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Time::SetTimeScale(1);
        ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
        Frames(5);
        story = StoryManager::Instance();
        items = ItemsManager::Instance();
        area = PlantingArea::Instance();
        root = Duskvane::StoryScript::PlayerRoot();
        ASSERT_TRUE(story && items && area && root);
        const auto* sprout = ItemsManager::FindItemTemplate(Duskvane::Planting::sproutsItemId);
        ASSERT_NE(sprout, nullptr);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(items->MoveToBag(*sprout));
        // Connected before the phase is set, so what the phase asks for on entry is recorded too.
        tokens.push_back(
            Duskvane::StoryRequests::OnHelpPointerVisible().Add([this](bool v) { pointer = v; }));
        tokens.push_back(Duskvane::StoryRequests::OnHideAllHelpText().Add([this] { ++hides; }));
        tokens.push_back(
            Duskvane::StoryRequests::OnShowHelpText().Add([this](const std::string&) { ++shows; }));
        saves = Duskvane::LocationRequests::OnSaveRequested().Add(
            [this](const std::string& n) { saved.push_back(n); });
        story->SetCurrentPhase(Phase::Planting);
        Frames(3);
    }
    void TearDown() override {
        // The list does not note which event issued a token, so each one is offered to all three
        // events. The listeners capture the fixture and have to go before it does.
        for (auto token : tokens) {
            Duskvane::StoryRequests::OnHelpPointerVisible().Remove(token);
            Duskvane::StoryRequests::OnHideAllHelpText().Remove(token);
            Duskvane::StoryRequests::OnShowHelpText().Remove(token);
        }
        Duskvane::LocationRequests::OnSaveRequested().Remove(saves);
        dv::Cursor::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }
    // The move is a plain position change; the frames after it let the area and the phase notice
    // where the player now stands.
    void StandAt(const dv::Vector3& place) {
        root->SetPosition(place);
        Frames(3);
    }
    /// What the inventory's planting action does with the first start sprout of the bag.
    void PlantOne() {
        // Looked up anew on every call, because the previous call took an entry out of the bag. A
        // negative index means no sprout was found and must stop here, before it is cast to
        // size_t. A failed ASSERT leaves just this helper, not the calling test.
        const int index = items->IndexItemInBag(Duskvane::Planting::sproutsItemId);
        ASSERT_GE(index, 0);
        auto* sprout = dynamic_cast<Types::Sprout*>(items->ItemsInInventory.ItemsInBag[size_t(index)].Get());
        ASSERT_NE(sprout, nullptr);
        ASSERT_EQ(area->PlantSupport(), PlantingArea::PlantingState::Possible);
        ASSERT_NE(area->LandingPlant(*sprout), nullptr);
        // Taken out last, since LandingPlant is handed the very object the bag refers to.
        items->RemoveFromInventory(Duskvane::SelectedType::Bag, index);
    }

    dv::Engine engine;
    StoryManager* story = nullptr;
    ItemsManager* items = nullptr;
    PlantingArea* area = nullptr;
    dv::Transform* root = nullptr;
    // Empty until the first request, which tells "not asked yet" from "asked to hide".
    std::optional<bool> pointer;
    int hides = 0, shows = 0;
    std::vector<std::string> saved;
    std::vector<dv::EventToken> tokens;
    dv::EventToken saves;
};

const dv::Vector3 onTheField{90, 51.5f, 281};
const dv::Vector3 offTheField{60, 52, 244};

TEST_F(CampField, PlantingTheThreeSproutsEndsThePhaseAndBringsTheRaider) {
    // The test provides the guard itself, so that the end of the phase has someone whose
    // NowDialogPhase it can move to 1.
    Duskvane::StoryScript::Spawn guardAtGate;
    guardAtGate.id = "npc_people_gate_security";
    guardAtGate.position = {45.5f, 50.81f, 244};
    ASSERT_NE(Duskvane::StoryScript::SpawnCharacter(guardAtGate), nullptr);
    StandAt(onTheField);
    ASSERT_TRUE(area->InLandingZone);
    EXPECT_EQ(pointer, std::optional<bool>(true));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(story->CurrentPhase(), Phase::Planting) << "sprouts left: " << 3 - i;
        // Each sprout gets its own spot: x is 90, 92 and 94 in turn. The phase check above runs
        // with 3, 2 and 1 sprouts left, so the phase must not end before the last planting.
        StandAt(onTheField + dv::Vector3(float(i) * 2, 0, 0));
        PlantOne();
        Frames(2);
    }
    EXPECT_EQ(story->CurrentPhase(), Phase::AfterPlanting);
    EXPECT_FALSE(story->planting.Get()->ActiveSelf());
    EXPECT_EQ(pointer, std::optional<bool>(false));
    EXPECT_EQ(saved, (std::vector<std::string>{"afterPlanting"}));
    EXPECT_EQ(area->landedPlants.size(), 3u);
    EXPECT_NE(dv::GameObject::Find("npc_people_enemy_planting"), nullptr);
    Duskvane::PeopleController* guard = Duskvane::StoryScript::FindPerson("npc_people_gate_security");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->NowDialogPhase, 1);
}

TEST_F(CampField, LeavingTheFieldStopsItsHelpAndHidesThePointer) {
    std::vector<bool> zone; // what the display's landing-zone icon is told
    area->OnLandingZoneChanged.Add([&zone](bool in) { zone.push_back(in); });
    StandAt(onTheField);
    ASSERT_TRUE(area->InLandingZone);
    // SetUp and the walk onto the field may already have raised these counts, so the later checks
    // compare with a snapshot and not with fixed numbers.
    const int shownOnField = shows;
    const int hidesBefore = hides;
    StandAt(offTheField);
    EXPECT_FALSE(area->InLandingZone);
    EXPECT_EQ(pointer, std::optional<bool>(false));
    EXPECT_GT(hides, hidesBefore) << "the field's help is taken down";
    // 360 frames make six seconds, time for a sequence still running to show another text.
    Frames(60 * 6);
    EXPECT_EQ(shows, shownOnField) << "its sequence does not go on off the field";
    StandAt(onTheField);
    EXPECT_GT(shows, shownOnField) << "coming back starts it again";
    EXPECT_EQ(story->CurrentPhase(), Phase::Planting);
    // Three entries over several hundred frames: the zone event is raised on entering and leaving,
    // not on each frame.
    EXPECT_EQ(zone, (std::vector<bool>{true, false, true}));
}

// Step by step inside the open inventory: first to the sprout's cell, then to the action that plants it.
TEST_F(CampField, InTheOpenInventoryThePointerLeadsFromTheSproutToThePlantingAction) {
    StandAt(onTheField);
    ASSERT_EQ(pointer, std::optional<bool>(true)) << "on the display's inventory button";
    auto* inventory = Duskvane::InventoryScreen::Instance();
    ASSERT_NE(inventory, nullptr);
    inventory->SetVisbily(true);
    ASSERT_TRUE(inventory->Visbily());
    Frames(2);
    EXPECT_EQ(pointer, std::optional<bool>(false)) << "the display's pointer gives way to the panel's";
    ASSERT_TRUE(inventory->HelpPointerShown());
    const dv::GameObject* panelPointer = inventory->helpPointer.Get();
    const int sproutCell = items->IndexItemInBag(Duskvane::Planting::sproutsItemId);
    // Cells are named from 1 while bag indexes start at 0, so index 0 is the cell Slot1.
    const dv::Transform* cell = inventory->bagContent.Get()->Find("Slot" + std::to_string(sproutCell + 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_LT(dv::Vector3::Distance(panelPointer->GetTransform().Position(), cell->Position()), 1e-3f);

    // Selecting the sprout is the step that moves the pointer from its cell to descButton1.
    inventory->SelectItem(Duskvane::SelectedType::Bag, sproutCell);
    Frames(2);
    const dv::Transform& action = inventory->descButton1.Get()->GetGameObject().GetTransform();
    EXPECT_LT(dv::Vector3::Distance(panelPointer->GetTransform().Position(), action.Position()), 1e-3f);

    inventory->SetVisbily(false);
    Frames(2);
    EXPECT_EQ(pointer, std::optional<bool>(true)) << "closed, back on the display's button";
}

} // namespace
