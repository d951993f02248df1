// A save restored into a real location and saved again: the inventory, the ground, the characters
// (the dead, those of a spawn zone, those sent ahead to another location) and the crops come back as
// they were written, and a save that cannot be restored whole changes nothing.
#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "characters/NonCombatantController.h"
#include "characters/PeopleController.h"
#include "characters/SpawnZone.h"
#include "characters/ai/State.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/PlantingArea.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveGameManager.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"
#include "persistence/SceneContent.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/GameInTestFolder.h"
#include "tests/persistence/TestFiles.h"
#include "ui/ConsoleCommands.h"
#include "ui/NotepadScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace {

using namespace Duskvane;
using Item = Behaviour::Inventory::Types::Item;
using DuskvaneTest::ReadAll;

// These tests load real locations in an engine running in a temporary folder, restore documents
// into them and compare the scene, or the next save built from it, with what was written. Most
// start from the shipped new-game document, change a few records and pass it through Restore(),
// which goes by way of a file. A document can only be restored into the scene it names, so a test
// that changes location saves first, loads the new scene and then loads the save. The managers are
// then asked for again through Instance(), not taken from the fixture.
DateTime Date(int year, int month, int day, int hour, int minute) {
    return *DateTime::FromParts(year, month, day, hour, minute, 0);
}

SaveDocument NewGame() {
    const std::optional<std::string> text = dv::AssetDatabase::FindText(SaveFiles::NewGameTemplate);
    // A function that returns a value cannot use ASSERT, so a missing template is only recorded
    // here, and value_or keeps the next line from reading an empty optional.
    EXPECT_TRUE(text) << "no new-game template";
    return SaveReader::FromXml(SaveWriter::CompactXml(text.value_or(""), "start.xml"), "start.xml");
}

// The state is given as text, so a test can pass a class name, an old number such as 3, or one
// that names no state, such as 9.
CharacterRecord Person(std::string id, std::string state) {
    CharacterRecord c;
    c.id = std::move(id);
    c.pos = {60, 51, 300};
    c.rot = {0, 90, 0};
    c.health = 100;
    c.type = CharacterRecord::Type::Person;
    c.agg = false;
    c.st = std::move(state);
    c.money = 40;
    c.dPh = 2;
    return c;
}

// A health of 0 makes the record a corpse, with its time of death and the items it carries; a
// living wolf gets neither. The tests pass -1 as the zone for a wolf that belongs to none.
CharacterRecord Wolf(int health, int zone) {
    CharacterRecord c;
    c.id = "WolfInForest";
    c.pos = {70, 51, 310};
    c.rot = {0, 180, 0};
    c.health = health;
    c.agg = true;
    c.spawnZone = zone;
    if (health == 0) {
        c.timeDead = Date(2027, 6, 21, 9, 30);
        c.corpseItems = {{"AmmoPistol", 1.0f}, {"bangage", 0.5f}};
    }
    return c;
}

// The text with every number that has decimals rounded to one.
std::string ToDecimetres(const std::string& text) {
    // Digits are required on both sides of the point, so whole numbers such as counts and indices
    // stay as they are and must match exactly. The expression is static, so it is compiled only
    // once.
    static const std::regex number(R"(-?\d+\.\d+)");
    std::string out;
    // This marks the end of what has been copied. For [1.26, 7] the loop copies the bracket,
    // writes 1.3 and moves the mark behind 1.26; the rest is appended after the loop.
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
        out.append(from, text.cbegin() + it->position());
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", std::stod(it->str()));
        out += buffer;
        from = text.cbegin() + it->position() + it->length();
    }
    out.append(from, text.cend());
    return out;
}

// The group catches what stands between the brackets, for reading the numbers. The spacing has to
// match the way the state dump writes the key.
const std::regex guardPoint(R"("guardPos": \[([^\]]*)\])");

// Only the numbers are removed. The keys stay, so a guard point that appears or disappears still
// makes the two texts differ.
std::string WithoutGuardPoints(const std::string& text) {
    return std::regex_replace(text, guardPoint, "\"guardPos\": []");
}

/// Every guard point's coordinates, in the order the text has them.
std::vector<float> GuardPointNumbers(const std::string& text) {
    std::vector<float> numbers;
    for (std::sregex_iterator it(text.begin(), text.end(), guardPoint), end; it != end; ++it) {
        // A list such as 46.4, 50.9, 238.8 is cut at the commas and gives three numbers; stof
        // skips the space in front. Empty brackets add nothing.
        std::stringstream list((*it)[1].str());
        for (std::string part; std::getline(list, part, ',');)
            numbers.push_back(std::stof(part));
    }
    return numbers;
}

// Positions and turns pass through transforms and quaternions, so they come back to float precision.
bool Near(const dv::Vector3& a, const dv::Vector3& b) {
    // Turns are compared as three Euler angles in the same way, so 0 and 360 degrees count as
    // different.
    return dv::Vector3::Distance(a, b) < 1e-3f;
}

// Item name and condition must be exactly equal, since they pass through no transform; only
// position and turn get a tolerance. The size check ends this helper alone, so the calling test
// goes on.
void ExpectSameGround(const std::vector<GroundItemRecord>& actual,
                      const std::vector<GroundItemRecord>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].st, expected[i].st);
        EXPECT_TRUE(Near(actual[i].pos, expected[i].pos)) << expected[i].id;
        EXPECT_TRUE(Near(actual[i].rot, expected[i].rot)) << expected[i].id;
    }
}

// The village as the game runs it, restoring the documents the tests write into its save folder.
class VillageSave : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the three
    // manager pointers without checking them. They are fetched after the scene is loaded and has
    // run two frames.
    void SetUp() override {
        ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
        Frames(2);
        loader = LoadGameManager::Instance();
        saver = SaveGameManager::Instance();
        items = ItemsManager::Instance();
        ASSERT_TRUE(loader && saver && items);
        document = NewGame();
        // The document has to name the scene that is loaded: a save for another location is
        // refused, as one of the tests below shows.
        document.world.loc = "l1_vilage";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }
    // The document is written to disk and read again, so the writer and the reader take part in
    // each test that uses this. Each call replaces the file of the one before. The result is
    // handed back because some tests expect a refusal.
    bool Restore(const SaveDocument& d) {
        const std::filesystem::path file = dir / "restored.xml";
        SaveFiles::Write(file, d);
        return loader->LoadGameParams(file.string(), {});
    }
    // The village's records, no longer the template's element as it was read.
    template <class Record> static auto& Village(std::vector<LocationSection<Record>>& sections) {
        // The result is a reference into the document, so assigning to it replaces the village's
        // records and push_back adds to them. The section must exist, as the lookup is
        // dereferenced unchecked.
        LocationSection<Record>& section = *FindLocation(sections, "l1_vilage");
        section.Rewrite();
        return section.records;
    }
    auto& Characters() { return Village(document.characters); }
    std::vector<NPCController*> SceneCharacters() {
        return engine.ActiveScene().FindObjectsOfType<NPCController>();
    }
    // Items and counts are kept in two lists that belong together by index. They are joined here
    // into the record type of a save, so a bag can be compared with a list of stacks in one step.
    std::vector<InventoryRecord::BagStack> Bag() {
        std::vector<InventoryRecord::BagStack> bag;
        const InventoryContent& c = items->ItemsInInventory;
        for (size_t i = 0; i < c.ItemsInBag.size(); ++i)
            bag.push_back({c.ItemsInBag[i].Get()->ID, c.ItemsInBag[i].Get()->State(), c.CountInBagSlot[i]});
        return bag;
    }
    /// Travel saves to the forest and back to the village (built anew), each loaded, `frames` of play after
    /// each.
    void TravelToTheForestAndBack(int frames) {
        // The order matters: the save is made while the old scene still exists and names the
        // destination, then that scene is loaded, and only then is the travel save read into it.
        // Each manager is asked for again, because the scene it came from has been replaced.
        for (const char* to : {"l2_forest", "l1_vilage"}) {
            ASSERT_TRUE(SaveGameManager::Instance()->SaveGame(to, 0));
            ASSERT_TRUE(dv::SceneManager::LoadScene(to));
            Frames(1);
            ASSERT_TRUE(LoadGameManager::Instance()->LoadGameParams(
                SaveFiles::PathFor(SaveFiles::LocationSaveFileName).string(), {}));
            Frames(frames);
        }
    }
    // All locations are requested because the callers look into sections other than the one the
    // save would load.
    SaveDocument ReadBack(const std::string& name) const {
        return SaveFiles::Read(SaveFiles::PathFor(name), SaveReader::Records::OfEveryLocation);
    }

    // The folder comes first because the game below is given its path. Members are destroyed in
    // reverse order, so the game and the engine are gone before the folder is.
    TempDir dir;
    dv::Engine engine;
    DuskvaneTest::GameInTestFolder game{dir.path};
    LoadGameManager* loader = nullptr;
    SaveGameManager* saver = nullptr;
    ItemsManager* items = nullptr;
    SaveDocument document;
};

TEST_F(VillageSave, ANewGameHasTheGateGuardAtHisPostAndTheForestItsBandageAndPipe) {
    ASSERT_TRUE(Restore(document));
    const auto people = SceneCharacters();
    ASSERT_EQ(people.size(), 1u);
    auto* guard = dynamic_cast<PeopleController*>(people[0]);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->Id(), "npc_people_gate_security");
    EXPECT_STREQ(guard->CurrentState()->TypeName(), "GuardingState");
    ASSERT_TRUE(guard->PointToGuardPosition());
    // The point is put back onto the navigation mesh when it is loaded, so it may differ a little
    // from the coordinates in the template.
    EXPECT_LT(dv::Vector3::Distance(*guard->PointToGuardPosition(), {46.4f, 50.9f, 238.8f}), 0.5f);
    EXPECT_EQ(guard->Money(), 40);

    // The forest's two items are lying there once the forest is loaded.
    document.world.loc = "l2_forest";
    // The forest has to be loaded before the document that names it, and the load manager is then
    // the one of the new scene, not the fixture's.
    ASSERT_TRUE(dv::SceneManager::LoadScene("l2_forest"));
    Frames(2);
    SaveFiles::Write(dir / "forest.xml", document);
    ASSERT_TRUE(LoadGameManager::Instance()->LoadGameParams((dir / "forest.xml").string(), {}));
    std::vector<std::string> lying;
    for (const Item* item : engine.ActiveScene().FindObjectsOfType<Item>())
        lying.push_back(item->ID);
    // The order in which the scene lists its objects is not part of the expectation, so the names
    // are sorted first.
    std::sort(lying.begin(), lying.end());
    EXPECT_EQ(lying, (std::vector<std::string>{"bangage", "weapon_pipe"}));
    EXPECT_TRUE(SceneCharacters().empty()) << "the guard stays in the village";
}

// What a new game places stands on the ground where it is placed, neither under it nor in the air.
TEST_F(VillageSave, WhatANewGamePlacesLiesOnTheGroundOfItsLocation) {
    for (const char* location : {"l1_vilage", "l2_forest"}) {
        SCOPED_TRACE(location);
        ASSERT_TRUE(dv::SceneManager::LoadScene(location));
        Frames(2);
        // The positions come from the new-game document itself and nothing is restored, so physics
        // has no chance to move an item before it is measured.
        std::vector<std::pair<std::string, dv::Vector3>> placed;
        for (const auto& item : FindLocation(document.itemsOnScene, location)->records)
            placed.emplace_back(item.id, item.pos);
        for (const auto& character : FindLocation(document.characters, location)->records)
            placed.emplace_back(character.id, character.pos);
        for (const auto& [id, pos] : placed) {
            dv::RaycastHit hit;
            // The ray starts 20 above the placed point and is 40 long, so it finds the ground on
            // either side of it. For an item at height 51 it runs from 71 to 31; ground at 50.8
            // passes, ground at 50.5 does not. Triggers are ignored so that the edge of a zone is
            // not taken for ground.
            ASSERT_TRUE(dv::Physics::Raycast(pos + dv::Vector3(0, 20, 0), {0, -1, 0}, hit, 40,
                                             dv::Layers::GetMask({"Default"}),
                                             dv::QueryTriggerInteraction::Ignore))
                << id << ": no ground below";
            EXPECT_NEAR(pos.y, hit.point.y, 0.3f)
                << id << " at " << pos.x << ";" << pos.z << " hit " << hit.gameObject->Name();
        }
    }
}

TEST_F(VillageSave, WhatIsRestoredIsWhatTheNextSaveWrites) {
    InventoryRecord& inv = document.inventory;
    inv.outfit = {"OutfitJacket", 0.75f};
    inv.slot1 = {"weapon_pipe", 0.5f};
    inv.slot2 = {"RangedPistol", 0.25f};
    inv.activeSlot = 2;
    // Two stacks of the same item in the same condition show that a restore does not merge them
    // into one of 13. The belt below repeats an item for a similar reason.
    inv.bag = {{"bangage", 0.8f, 10}, {"bangage", 0.8f, 3}, {"nouse_case_kit", 1.0f, 1}};
    inv.belt = {"AmmoPistol", "AmmoPistol"};
    Village(document.itemsOnScene) = {{"MeleeAxe", {50, 51, 250}, {0, 30, 0}, 0.25f},
                                      {"AmmoRifle", {51, 51, 251}, {0, 0, 0}, 1.0f}};
    CharacterRecord guard = Person("npc_people_gate_security", "PeopleIdleState");
    Characters() = {guard, Wolf(0, -1)};
    Village(document.planted) = {
        {"Plants/landed_plant_food_start_game", {100, 50, 300}, Date(2027, 6, 20, 8, 0), 3}};
    ASSERT_TRUE(Restore(document));

    // BuildDocument gives what the next save would hold without writing a file, so it can be
    // compared directly with the document restored.
    const SaveDocument saved = saver->BuildDocument("l1_vilage");
    EXPECT_EQ(saved.inventory, document.inventory) << "slots, selected slot, two stacks of 10 and 3, belt";
    ExpectSameGround(FindLocation(saved.itemsOnScene, "l1_vilage")->records,
                     FindLocation(document.itemsOnScene, "l1_vilage")->records);
    EXPECT_EQ(FindLocation(saved.planted, "l1_vilage")->records,
              FindLocation(document.planted, "l1_vilage")->records);
    const auto& characters = FindLocation(saved.characters, "l1_vilage")->records;
    ASSERT_EQ(characters.size(), 2u);
    CharacterRecord person = characters[0];
    // Position and turn are first compared with a tolerance and then overwritten with the expected
    // values, so that a single comparison of the whole record can demand exact equality of the
    // other fields.
    EXPECT_TRUE(Near(person.pos, guard.pos));
    EXPECT_TRUE(Near(person.rot, guard.rot));
    person.pos = guard.pos, person.rot = guard.rot;
    EXPECT_EQ(person, guard);
    const CharacterRecord& corpse = characters[1];
    EXPECT_TRUE(corpse.IsDead());
    EXPECT_EQ(corpse.timeDead, Wolf(0, -1).timeDead);
    EXPECT_EQ(corpse.corpseItems, Wolf(0, -1).corpseItems);
}

TEST_F(VillageSave, RestoringOverAFullBagLeavesExactlyTheSavedStacks) {
    const Item* apple = ItemsManager::FindItemTemplate("ProvisionApple");
    ASSERT_NE(apple, nullptr);
    // MoveToBag returns false once no stack is free, which ends the loop. The size check after it
    // confirms that the bag was really full and that the loop did not stop early for another
    // reason.
    while (items->MoveToBag(*apple)) {
    }
    ASSERT_EQ(items->ItemsInInventory.ItemsInBag.size(), size_t(ItemsManager::maxBagStacks));
    document.inventory.bag = {{"bangage", 1.0f, 2}, {"ProvisionFood", 1.0f, 1}, {"MeleeKnife", 0.5f, 1}};
    ASSERT_TRUE(Restore(document));
    // Three stacks were saved and two come back: the bandages with their count of 2 and the knife.
    // Provisions are left out by the load, so ProvisionFood is missing from the expected list.
    EXPECT_EQ(Bag(), (std::vector<InventoryRecord::BagStack>{{"bangage", 1.0f, 2}, {"MeleeKnife", 0.5f, 1}}))
        << "the food of the old bag and of the save is gone";
    size_t objects = 0;
    // Comparing the bag would not show an item that was taken out of the list but left in the
    // scene, so the objects are counted as well.
    for (const Item* item : engine.ActiveScene().FindObjectsOfType<Item>(true))
        objects += item->ID == "ProvisionApple";
    EXPECT_EQ(objects, 0u) << "the old bag's objects are destroyed";
}

TEST_F(VillageSave, ACorpseIsNotCountedInItsZoneAndACharacterOfAMissingZoneIsSkipped) {
    // The zone is created with index 7, and there is none with index 99. Of the four characters
    // the living wolf of zone 7 is spawned and counted, the corpse is spawned without being
    // counted, the wolf of zone 99 is left out and the trader is spawned: three in the scene, two
    // of them wolves, one dead.
    dv::GameObject* zoneObject = engine.ActiveScene().CreateGameObject("TestZone");
    auto* zone = zoneObject->AddComponent<SpawnZone>();
    zone->UniqueAreaIndex = 7;
    Characters() = {Wolf(60, 7), Wolf(0, -1), Wolf(60, 99), Person("npc_people_trader", "PeopleIdleState")};
    LogCapture log;
    ASSERT_TRUE(Restore(document));
    EXPECT_EQ(zone->CountAlreadySpawned, 1) << "the living wolf only";
    int wolves = 0, dead = 0;
    for (const NPCController* npc : SceneCharacters()) {
        wolves += npc->Id() == "WolfInForest";
        dead += npc->Health() == 0;
    }
    EXPECT_EQ(wolves, 2);
    EXPECT_EQ(dead, 1);
    EXPECT_EQ(SceneCharacters().size(), 3u) << "the trader after the skipped one is there";
    // A missing zone costs one character and one error in the log, but the load itself still
    // succeeds, unlike an unknown state, which refuses the whole save.
    EXPECT_TRUE(log.Count(dv::LogLevel::Error, "spawn zone 99") == 1) << log.All();
}

TEST_F(VillageSave, PersonsComeBackInTheStateTheirTextNames) {
    const struct {
        const char* text;
        const char* state;
    } cases[] = {{"GuardingState", "GuardingState"}, {"3", "GuardingState"}, {"0", "PeopleIdleState"}};
    // The same fixture is restored into three times. Finding exactly one person each time also
    // shows that the trader of the earlier pass was removed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Characters() = {Person("npc_people_trader", c.text)};
        ASSERT_TRUE(Restore(document));
        const auto people = SceneCharacters();
        ASSERT_EQ(people.size(), 1u);
        EXPECT_STREQ(people[0]->CurrentState()->TypeName(), c.state);
    }
}

TEST_F(VillageSave, ASaveThatCannotBeRestoredWholeChangesNothing) {
    document.inventory.bag = {{"bangage", 1.0f, 4}};
    // A good restore comes first, so that there is a known bag and a known number of characters
    // for the failed ones to leave alone.
    ASSERT_TRUE(Restore(document));
    const auto before = Bag();
    const size_t charactersBefore = SceneCharacters().size();

    const struct {
        const char* name;
        std::function<void(SaveDocument&)> damage;
        const char* reason;
    } cases[] = {
        {"unknown state",
         [&](SaveDocument& d) { Village(d.characters) = {Person("npc_people_trader", "9")}; },
         "It's impossible to convert legacy state with serialized value 9"},
        {"no such item", [](SaveDocument& d) { d.inventory.belt = {"AmmoLaser"}; }, "AmmoLaser"},
        {"another location", [](SaveDocument& d) { d.world.loc = "l3_swamp"; }, "l3_swamp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDocument damaged = document;
        // The damaged save carries an axe where the scene has four bandages, so a load that filled
        // the bag before it noticed the damage would show in the comparison below.
        damaged.inventory.bag = {{"MeleeAxe", 1.0f, 1}};
        c.damage(damaged);
        LogCapture log;
        EXPECT_FALSE(Restore(damaged));
        EXPECT_EQ(log.Count(dv::LogLevel::Error, c.reason), 1) << log.All();
        EXPECT_EQ(Bag(), before);
        EXPECT_EQ(SceneCharacters().size(), charactersBefore);
        // These are static and outlive the failed call, so they are checked along with the scene:
        // no save may be left waiting to load, and time must be running at its normal rate.
        EXPECT_TRUE(LoadGameManager::SaveGamePath.empty());
        EXPECT_FALSE(LoadGameManager::SceneLoaded);
        EXPECT_EQ(dv::Time::TimeScale(), 1.0f);
    }
}

TEST_F(VillageSave, ThePlayerKeepsOnlyHisHeadingExceptFromTheOldestSaves) {
    // Pitch and roll are set besides the heading of 135 degrees, so that the versions can be told
    // apart: the two newer ones must drop the 20 and the 10, the oldest must keep them.
    document.params.pRot = {20, 135, 10};
    const struct {
        const char* version;
        dv::Vector3 turn;
    } cases[] = {{"0.1.03", {0, 135, 0}}, {"0.1.02", {0, 135, 0}}, {"0.1.01", {20, 135, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::string xml = SaveWriter::ToXml(document);
        // Only the version label is exchanged, and the rest stays in the current layout. The 6 is
        // the length of the label, which is the same for all three versions.
        xml.replace(xml.find(SaveDocument::currentVersion), 6, c.version);
        const std::filesystem::path file = dir / "turned.xml";
        SaveFiles::WriteText(file, xml);
        ASSERT_TRUE(loader->LoadGameParams(file.string(), {}));
        const dv::Quaternion expected = dv::Quaternion::Euler(c.turn);
        const dv::Quaternion actual = FindPlayerRoot()->GetTransform().Rotation();
        // A quaternion and its negative describe the same turn, so the sign of the product is
        // dropped. Equal turns give 1; a pitch of 20 degrees left over would alone give about
        // 0.985 and fail the limit below.
        const float dot = std::fabs(expected.x * actual.x + expected.y * actual.y + expected.z * actual.z +
                                    expected.w * actual.w);
        EXPECT_GT(dot, 0.9999f);
    }
}

TEST_F(VillageSave, ACharacterSentToTheForestIsWrittenThereOnceAndLeavesTheVillage) {
    ASSERT_TRUE(Restore(document));
    NPCSpawner* spawner = NPCSpawner::Instance();
    spawner->SpawnContinueNPC("l2_forest", "WolfInForest", {10, 2, 10}, {0, 0, 0}, 60, nullptr, DateTime(),
                              nullptr, {}, dv::Quaternion(0, 0, 0, 0), 0, {}, -1, true, 0);
    ASSERT_EQ(spawner->continuesOnForest.size(), 1u);
    // The object is remembered now because the save empties the list it is taken from.
    const dv::GameObject* sent = spawner->continuesOnForest[0].Get();

    // The count is taken from the file on disk, not from the document in memory, so it shows what
    // a later load would find in the forest.
    const auto inForest = [&](const std::string& name) {
        const SaveDocument saved = ReadBack(name);
        const auto& forest = FindLocation(saved.characters, "l2_forest")->records;
        return std::count_if(forest.begin(), forest.end(),
                             [](const CharacterRecord& c) { return c.id == "WolfInForest"; });
    };
    ASSERT_TRUE(saver->SaveGame("first"));
    EXPECT_EQ(inForest("first"), 1);
    EXPECT_TRUE(spawner->continuesOnForest.empty());
    EXPECT_FALSE(dv::Handle<const dv::GameObject>(sent).Get()) << "its object is gone from the village";
    for (const NPCController* npc : engine.ActiveScene().FindObjectsOfType<NPCController>(true))
        EXPECT_NE(npc->Id(), "WolfInForest");
    // The list of characters sent ahead is empty by now, so the wolf can only come from what the
    // first save kept for the forest. A count of 0 would mean it was lost, 2 that it was added
    // again.
    ASSERT_TRUE(saver->SaveGame("second"));
    EXPECT_EQ(inForest("second"), 1) << "kept by the next save, and only once";
}

TEST_F(VillageSave, ATravelSaveWritesTheVillageUnderItsOwnNameAndTheForestAsLocation) {
    Village(document.itemsOnScene) = {{"MeleeAxe", {50, 51, 250}, {0, 30, 0}, 1}};
    ASSERT_TRUE(Restore(document));
    // The first argument is the destination, not a file name: with an arrival point the save goes
    // into the location save file. The scene's own contents must still be filed under the village,
    // which is where the single axe is looked for.
    ASSERT_TRUE(saver->SaveGame("l2_forest", 0));
    const SaveDocument saved = ReadBack(SaveFiles::LocationSaveFileName);
    EXPECT_EQ(saved.world.loc, "l2_forest");
    EXPECT_EQ(saved.jumpPoint, 0);
    EXPECT_EQ(FindLocation(saved.itemsOnScene, "l1_vilage")->records.size(), 1u);
    EXPECT_EQ(FindLocation(saved.characters, "l1_vilage")->records.size(), 1u) << "the gate guard";
    EXPECT_EQ(FindLocation(saved.itemsOnScene, "l2_forest")->records.size(), 2u) << "the forest as it was";
    // A section has to be there for each location even when it holds no records, since a lookup
    // that finds none gives null.
    for (const char* location : SceneContent::locations) {
        SCOPED_TRACE(location);
        EXPECT_TRUE(FindLocation(saved.characters, location));
        EXPECT_TRUE(FindLocation(saved.itemsOnScene, location));
        EXPECT_TRUE(FindLocation(saved.planted, location));
        EXPECT_TRUE(FindLocation(*saved.nonCombatants, location));
    }
}

TEST_F(VillageSave, ASaveMadeAfterLoadingTheOldestLayoutTravelsToEveryLocationAndBack) {
    // The oldest layout: no crops, no peaceful characters, characters by pose and health only.
    const std::string old =
        "<section><version value=\"0.1.01\"/>"
        "<world><main date=\"6/21/2027 9:00:00 AM\" loc=\"l1_vilage\"/></world>"
        "<params><main health=\"40\"/><upgrade interval=\"3\" money=\"77\"/><placement pos=\"60;51;300\" "
        "pRot=\"0;20;0\"/></params>"
        "<slots><outfit id=\"\" st=\"\"/><slot1 id=\"MeleeAxe\" st=\"0.5\"/><slot2 id=\"\" st=\"\"/></slots>"
        "<bag><item0 id=\"bangage\" st=\"1\" c=\"2\"/></bag>"
        "<items_on_scene><l1_vilage/><l2_forest/></items_on_scene>"
        "<characters><l1_vilage><npc0 id=\"npc_people_gate_security\" pos=\"45.5;50.86;244\" rot=\"0;90;0\" "
        "health=\"100\"/></l1_vilage><l2_forest><npc0 id=\"WolfInForest\" pos=\"120;2;290\" rot=\"0;0;0\" "
        "health=\"30\"/></l2_forest></characters><behaviour currentPhase=\"2\"/></section>";
    SaveFiles::WriteText(dir / "old.xml", old);
    ASSERT_TRUE(loader->LoadGameParams((dir / "old.xml").string(), {}));
    EXPECT_EQ(SceneCharacters().size(), 1u);

    std::string from = "l1_vilage";
    for (const char* to : {"l2_forest", "l3_swamp", "l4_sawmill", "l5_cave", "l1_vilage"}) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        // The log is captured anew for each leg, so an error is reported with the leg that caused
        // it.
        LogCapture log(dv::LogLevel::Warning);
        ASSERT_TRUE(SaveGameManager::Instance()->SaveGame(to, 0));
        ASSERT_TRUE(dv::SceneManager::LoadScene(to));
        Frames(1);
        ASSERT_TRUE(LoadGameManager::Instance()->LoadGameParams(
            SaveFiles::PathFor(SaveFiles::LocationSaveFileName).string(), {}));
        EXPECT_EQ(log.CountLevel(dv::LogLevel::Error), 0) << log.All();
        EXPECT_EQ(log.Count(dv::LogLevel::Warning, "skipped"), 0) << log.All();
        // The old record gives the wolf only a pose and a health of 30, without a type or a zone.
        // It has to survive being carried along in a newer save and still be spawned from it.
        if (std::string(to) == "l2_forest") {
            const auto here = engine.ActiveScene().FindObjectsOfType<NPCController>();
            ASSERT_EQ(here.size(), 1u) << "the old-style wolf of the forest";
            EXPECT_EQ(here[0]->Health(), 30);
        }
        from = to;
    }
    // The round trip ends where it began, so what the old file gave the player and the village
    // must both have come through five saves and loads.
    EXPECT_EQ(ItemsManager::Instance()->ItemsInInventory.ItemInSlot1.Get()->ID, "MeleeAxe");
    EXPECT_EQ(engine.ActiveScene().FindObjectsOfType<NPCController>().size(), 1u) << "the gate guard";
}

TEST_F(VillageSave, APlayedVillageSavedThenLeftAndLoadedAgainIsAsItWasSaved) {
    Characters().push_back(Wolf(60, -1));
    ASSERT_TRUE(Restore(document));
    // A few moves of play: a fight, an item picked up, one dropped, a weapon equipped.
    NPCController* wolf = nullptr;
    for (NPCController* npc : SceneCharacters())
        if (npc->Id() == "WolfInForest") wolf = npc;
    ASSERT_NE(wolf, nullptr);
    // The damage far exceeds the wolf's health of 60, so the save has to carry a corpse made by
    // play, not one written by the test.
    wolf->HitDamage(nullptr, 1000);
    // The axe is put at the player's feet and picked up at once, which takes it through the ground
    // and into the bag with its condition of 0.4.
    Item* axe = items->AddToDropedShowOnScene(*ItemsManager::FindItemTemplate("MeleeAxe"), 0.4f,
                                              FindPlayerRoot()->GetTransform().Position(), {}, false);
    items->PickItem(*axe);
    ASSERT_TRUE(items->MoveToBag(*ItemsManager::FindItemTemplate("bangage")));
    // The axe is at index 0 and the bandage at index 1. Dropping the bandage first leaves the axe
    // where EquipItem expects it.
    items->DropItem(SelectedType::Bag, 1);
    items->EquipItem(0, ItemsManager::weaponSlot1);
    Frames(3);

    ASSERT_TRUE(saver->SaveGame("played"));
    std::string error;
    // No frame runs between the save and this dump, nor between the load and the second dump, so
    // each describes the same moment as the save next to it.
    ASSERT_TRUE(DumpGameState((dir / "before.json").string(), error)) << error;
    // The trip makes the village be built anew and lets 30 frames pass after each load, so what
    // the last load gives back cannot be a leftover of the old scene.
    TravelToTheForestAndBack(30);
    ASSERT_TRUE(LoadGameManager::Instance()->LoadGameParams(SaveFiles::PathFor("played").string(), {}));
    ASSERT_TRUE(DumpGameState((dir / "after.json").string(), error)) << error;
    // Positions pass through the physics and the walk, so they are compared to a decimetre. A guard
    // point only goes back onto the navigation mesh, which the dropped bandage must not have
    // changed: it comes back as it was saved.
    const std::string before = ReadAll(dir / "before.json"), after = ReadAll(dir / "after.json");
    EXPECT_EQ(ToDecimetres(WithoutGuardPoints(after)), ToDecimetres(WithoutGuardPoints(before)));
    const std::vector<float> guardsBefore = GuardPointNumbers(before), guardsAfter = GuardPointNumbers(after);
    ASSERT_EQ(guardsAfter.size(), guardsBefore.size());
    // Two empty lists would agree with each other, so this makes sure that there was a guard point
    // to compare.
    EXPECT_FALSE(guardsBefore.empty());
    for (size_t i = 0; i < guardsBefore.size(); ++i)
        EXPECT_NEAR(guardsAfter[i], guardsBefore[i], 1e-4f) << "guard point coordinate " << i;
    EXPECT_NE(ReadAll(dir / "before.json").find("MeleeAxe"), std::string::npos);
}

// Each load puts the guards' points back onto the navigation mesh, so the mesh must be the same
// whatever lies about when it is baked: an item dropped or a crop planted may not change it.
TEST(LocationNavigation, ItemsOnTheGroundAndCropsLeaveTheBakedMeshAsItWas) {
    // Folder, engine and game are created again for each location, so nothing from the scene
    // before can affect the bake.
    for (const char* location : SceneContent::locations) {
        SCOPED_TRACE(location);
        TempDir dir;
        dv::Engine engine;
        DuskvaneTest::GameInTestFolder game{dir.path};
        ASSERT_TRUE(dv::SceneManager::LoadScene(location));
        engine.Step(1.0 / 60);
        ASSERT_TRUE(dv::NavMesh::Build());
        // The key stands for the finished bake, and equal keys are taken to mean equal meshes. It
        // is copied before the next bake replaces it.
        const std::string bare = dv::NavMesh::LastBuild().key;

        const dv::Vector3 at = FindPlayerRoot()->GetTransform().Position();
        // The item and the crop are placed on either side of the player, one step to each side and
        // one ahead, close to where he stands when the location starts.
        ASSERT_TRUE(ItemsManager::Instance()->AddToDropedShowOnScene(
            *ItemsManager::FindItemTemplate("bangage"), 1.0f, at + dv::Vector3(1, 0, 1), {}, false));
        ASSERT_TRUE(dv::Templates::Instantiate("Items/Plants/landed_plant_food_start_game",
                                               at + dv::Vector3(-1, 0, 1), dv::Quaternion::identity()));
        engine.Step(1.0 / 60);
        dv::NavMesh::Rebuild();
        ASSERT_TRUE(dv::NavMesh::Build());
        EXPECT_EQ(dv::NavMesh::LastBuild().key, bare);
    }
}

TEST_F(VillageSave, AGuardPointStaysPutOverManySavesTravelsAndLoads) {
    // The gate guard's post as the new game has it, and one above the walkable ground.
    CharacterRecord off = Person("npc_people_comendant", "GuardingState");
    off.gPos = dv::Vector3{60.3f, 53.1f, 300.7f};
    off.gRot = dv::Vector3{0, 135, 0};
    Characters().push_back(off);
    ASSERT_TRUE(Restore(document));
    std::map<std::string, dv::Vector3> first;
    // The first pass records where each point ended up after the restore, and the later ones
    // compare with that, not with the coordinates above, which are first moved onto the mesh. Each
    // pass saves the result of the one before under the same name, so even a small shift at each
    // load would add up and be seen.
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const SaveDocument saved = saver->BuildDocument("l1_vilage");
        for (const CharacterRecord& c : FindLocation(saved.characters, "l1_vilage")->records) {
            ASSERT_TRUE(c.gPos) << c.id;
            if (cycle == 0) first[c.id] = *c.gPos;
            EXPECT_LT(dv::Vector3::Distance(*c.gPos, first[c.id]), 1e-4f)
                << c.id << " moved from " << first[c.id].x << ";" << first[c.id].y << ";" << first[c.id].z
                << " to " << c.gPos->x << ";" << c.gPos->y << ";" << c.gPos->z;
        }
        // Saved, off to the forest and back (the village built anew), and the save loaded.
        ASSERT_TRUE(SaveGameManager::Instance()->SaveGame("cycle"));
        TravelToTheForestAndBack(10);
        ASSERT_TRUE(LoadGameManager::Instance()->LoadGameParams(SaveFiles::PathFor("cycle").string(), {}));
        // The village was built again during the trip, so the fixture's pointer has to be renewed
        // before the next pass uses it.
        saver = SaveGameManager::Instance();
    }
    EXPECT_EQ(first.size(), 2u);
}

TEST_F(VillageSave, TheNotepadsLastViewedPhaseIsRestoredAndTheNextSaveWritesItsNewValue) {
    // The two numbers differ on purpose. The mark of 3 must come through the load and into a save
    // made before the notepad is opened; once it has been shown at phase 5, the next save must
    // hold 5.
    document.story.currentPhase = 5;
    document.story.notepadLastPhase = 3;
    ASSERT_TRUE(Restore(document));
    NotepadScreen* notepad = NotepadScreen::Instance();
    ASSERT_NE(notepad, nullptr);
    EXPECT_EQ(notepad->lastViewPhaseForMark, 3);
    EXPECT_EQ(saver->BuildDocument("l1_vilage").story.notepadLastPhase, 3);
    notepad->SetVisible(true); // the player reads it at phase 5
    notepad->SetVisible(false);
    EXPECT_EQ(saver->BuildDocument("l1_vilage").story.notepadLastPhase, 5);
}

TEST_F(VillageSave, PeacefulPeopleComeBackWhereTheyWereInTheirRoutineAndTheNextSaveWritesThem) {
    const DateTime leaves = Date(2027, 6, 21, 9, 40), arrived = Date(2027, 6, 21, 9, 5);
    // One person has reached his point, with index 1, and stays until 9:40; the other is still on
    // his way to the one with index 2. The two have to be resumed differently.
    Village(*document.nonCombatants) = {
        {"noncombatants_vilage_trader_1", {120.25f, 50.92f, 296}, {0, 90, 0}, true, 1, leaves},
        {"noncombatants_vilage_regular_3", {112, 50.9f, 299}, {0, 45, 0}, false, 2, arrived}};
    // The second pass restores over people who are already there and must end with the same two,
    // in the same state.
    for (int restore = 0; restore < 2; ++restore) {
        SCOPED_TRACE(restore == 0 ? "restored" : "restored again");
        ASSERT_TRUE(Restore(document));
        Frames(2);
        std::map<std::string, NonCombatantController*> people;
        for (NonCombatantController* npc : engine.ActiveScene().FindObjectsOfType<NonCombatantController>())
            people[npc->TemplateName()] = npc;
        ASSERT_EQ(people.size(), 2u) << "each once, those of the earlier restore gone";
        NonCombatantController* trader = people["noncombatants_vilage_trader_1"];
        ASSERT_NE(trader, nullptr);
        EXPECT_TRUE(Near(trader->GetTransform().Position(), {120.25f, 50.92f, 296}));
        EXPECT_TRUE(trader->gotPoint);
        EXPECT_EQ(trader->currentPointIndex, 1);
        EXPECT_EQ(trader->endPointDate, leaves);
        EXPECT_EQ(trader->animator->GetCurrentStateInfo(0).name, "StartSitting")
            << "back on his seat at once";
        const dv::Vector3 seat = trader->CurrentPoint()->GetTransform().Position();
        // Only the distance on the ground is measured, because the height of the point need not be
        // that of the person at it.
        EXPECT_LT(std::hypot(seat.x - 120.25f, seat.z - 296), 1e-3f)
            << "his points stay where the village has them";
        NonCombatantController* walker = people["noncombatants_vilage_regular_3"];
        ASSERT_NE(walker, nullptr);
        EXPECT_FALSE(walker->gotPoint);
        EXPECT_EQ(walker->currentPointIndex, 2);
    }

    const SaveDocument saved = saver->BuildDocument("l1_vilage");
    ASSERT_TRUE(saved.nonCombatants);
    EXPECT_EQ(saved.nonCombatants->back().location, "l1_vilage") << "the saved location last";
    const auto& records = FindLocation(*saved.nonCombatants, "l1_vilage")->records;
    ASSERT_EQ(records.size(), 2u);
    for (const NonCombatantRecord& n : records) {
        SCOPED_TRACE(n.name);
        const bool trader = n.name == "noncombatants_vilage_trader_1";
        EXPECT_EQ(n.got, trader);
        EXPECT_EQ(n.index, trader ? 1 : 2);
        // Position and date are compared only for the trader, who stays at his point; the other
        // one is walking while the frames run.
        if (trader) {
            EXPECT_EQ(n.date, leaves);
            EXPECT_TRUE(Near(n.pos, {120.25f, 50.92f, 296}));
        }
    }
    const auto* swamp = FindLocation(*saved.nonCombatants, "l3_swamp");
    ASSERT_NE(swamp, nullptr);
    // The village's section was rebuilt from the scene, but the swamp was not loaded, so its
    // section has to hold on to the text it was read from.
    EXPECT_TRUE(swamp->kept.IsSet()) << "the swamp's people copied as they were loaded";
}

} // namespace
