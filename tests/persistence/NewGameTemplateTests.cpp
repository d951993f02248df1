// The new-game template "start": a save the game's own reader takes, holding what the first phase
// of the story needs in the forest and what the village's people need later.
#include "engine/assets/AssetDatabase.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveVerifier.h"
#include "persistence/SaveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Duskvane;

// Throws when the asset is absent, because gtest's ASSERT macros cannot be used in a function that
// returns a value; the exception fails the calling test. Each test reads the template anew, so
// none sees another's changes.
SaveDocument Template() {
    const std::optional<std::string> text = dv::AssetDatabase::FindText("start");
    if (!text) throw std::runtime_error("no text asset \"start\"");
    return SaveReader::FromXml(SaveWriter::CompactXml(*text, "start.xml"), "start.xml");
}

// Works on any list of sections whatever their record type. The names come back sorted, so the
// order in the template is free, but a location listed twice stays twice and fails the comparison.
std::vector<std::string> LocationsOf(const auto& sections) {
    std::vector<std::string> names;
    for (const auto& s : sections)
        names.push_back(s.location);
    std::sort(names.begin(), names.end());
    return names;
}

// The ids keep the template's order. A location that is absent and one without records both give
// an empty list. Record has to be named by the caller, and field is a pointer to the string member
// to collect.
template <class Record>
std::vector<std::string> IdsIn(const auto& sections, const char* location, auto field) {
    std::vector<std::string> ids;
    if (const LocationSection<Record>* s = FindLocation(sections, location))
        for (const Record& r : s->records)
            ids.push_back(r.*field);
    return ids;
}

// Kept in alphabetical order, because it is compared with the sorted result of LocationsOf. A new
// location goes in at its sorted place.
const std::vector<std::string> allLocations = {"l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill", "l5_cave"};

TEST(NewGameTemplate, ReadsWithTheGamesReaderAndWouldLoad) {
    const SaveDocument d = Template();
    EXPECT_EQ(d.version, SaveDocument::currentVersion);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(d.warnings.empty()) << d.warnings.front();
    EXPECT_EQ(SaveVerifier::Problems(d), std::vector<std::string>{});
}

TEST(NewGameTemplate, StartsTheStoryInTheForestWithAWoundedPlayerAndEmptyHands) {
    const SaveDocument d = Template();
    EXPECT_FALSE(d.IsLocationSave()) << "no arrival point: the player starts where the template puts them";
    EXPECT_EQ(d.world.loc, "l2_forest");
    EXPECT_EQ(d.story.currentPhase, 0);
    EXPECT_LE(d.params.health, 30) << "low enough that the first healing matters";
    // With the check above, health from 1 to 30 passes.
    EXPECT_GT(d.params.health, 0);
    EXPECT_TRUE(d.inventory.outfit.IsEmpty());
    EXPECT_TRUE(d.inventory.slot1.IsEmpty());
    EXPECT_TRUE(d.inventory.slot2.IsEmpty());
    // A slot must be chosen even though both are empty.
    EXPECT_TRUE(d.inventory.activeSlot.has_value());
    EXPECT_TRUE(d.inventory.bag.empty());
    EXPECT_TRUE(d.inventory.belt.empty());
    EXPECT_EQ(IdsIn<GroundItemRecord>(d.itemsOnScene, "l2_forest", &GroundItemRecord::id),
              (std::vector<std::string>{"bangage", "weapon_pipe"}))
        << "the two items the wake-up script asks for";
}

TEST(NewGameTemplate, HoldsEveryLocationAndThePeopleOfTheVillageAndTheSwamp) {
    const SaveDocument d = Template();
    EXPECT_EQ(LocationsOf(d.characters), allLocations);
    EXPECT_EQ(LocationsOf(d.itemsOnScene), allLocations);
    EXPECT_EQ(LocationsOf(d.planted), allLocations);
    EXPECT_EQ(IdsIn<CharacterRecord>(d.characters, "l1_vilage", &CharacterRecord::id),
              std::vector<std::string>{"npc_people_gate_security"});
    // An ASSERT, since the section is optional and is dereferenced right below.
    ASSERT_TRUE(d.nonCombatants.has_value());
    // Only the number is checked here. It agrees with the dialogs below: three regulars and two
    // traders of the village, and with the three of the swamp eight schemas in all.
    EXPECT_EQ(IdsIn<NonCombatantRecord>(*d.nonCombatants, "l1_vilage", &NonCombatantRecord::name).size(), 5u);
    EXPECT_EQ(IdsIn<NonCombatantRecord>(*d.nonCombatants, "l3_swamp", &NonCombatantRecord::name),
              (std::vector<std::string>{"noncombatants_swamp_1", "noncombatants_swamp_2",
                                        "noncombatants_swamp_3"}));

    std::vector<std::string> schemas;
    for (const WorldRecord::DialogPhase& entry : d.world.nonCombatantsDialogs) {
        schemas.push_back(entry.schema);
        EXPECT_EQ(entry.phase, 0) << entry.schema;
    }
    // Sorted so that the template may list the dialogs in any order; a missing, extra or repeated
    // schema still fails.
    std::sort(schemas.begin(), schemas.end());
    EXPECT_EQ(schemas,
              (std::vector<std::string>{"noncombatants_swamp_1", "noncombatants_swamp_2",
                                        "noncombatants_swamp_3", "noncombatants_vilage_regular_1",
                                        "noncombatants_vilage_regular_2", "noncombatants_vilage_regular_3",
                                        "noncombatants_vilage_trader_1", "noncombatants_vilage_trader_2"}));
}

} // namespace
