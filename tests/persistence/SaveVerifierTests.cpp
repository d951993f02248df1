// What stops the game's load of a document the readers accept: the location, the item templates
// it restores and the AI states of the persons it spawns. Checked against the shipped assets.
#include "persistence/SaveVerifier.h"

#include "tests/persistence/SampleSaves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Duskvane;

// The verifier gets a filled sample document and must return one text for each thing that would
// stop a load. The unchanged sample gives none, which is the baseline for the other tests: one
// spoils a single value at a time and expects a single problem, another spoils only places the
// load does not read and expects none. The last test checks the rule for AI states directly, by
// class name and by old number.
TEST(SaveVerifier, FindsNothingInADocumentOfShippedItemsAndKnownStates) {
    EXPECT_EQ(SaveVerifier::Problems(DuskvaneTest::FilledDocument()), std::vector<std::string>{});
}

TEST(SaveVerifier, NamesWhatTheLoadWouldStopAt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each changes
        // only the document it is handed.
        void (*spoil)(SaveDocument&);
        const char* problem;
    };
    const Case cases[] = {
        {"a location that is not the game's", [](SaveDocument& d) { d.world.loc = "l6_moon"; },
         "the location to load \"l6_moon\" is not a location of the game"},
        {"a worn outfit without a template", [](SaveDocument& d) { d.inventory.outfit.id = "OutfitTuxedo"; },
         "slots/outfit names the item \"OutfitTuxedo\", which has no template \"Items/OutfitTuxedo\""},
        {"a bag stack without a template", [](SaveDocument& d) { d.inventory.bag[1].id = "Nothing"; },
         "bag stack 1 names the item \"Nothing\""},
        {"a bag stack without an id", [](SaveDocument& d) { d.inventory.bag[0].id = ""; },
         "bag stack 0 names an item without an id"},
        {"a belt item without a template", [](SaveDocument& d) { d.inventory.belt[1] = "AmmoLaser"; },
         "belt item 1 names the item \"AmmoLaser\""},
        {"a ground item here without a template",
         [](SaveDocument& d) { d.itemsOnScene[0].records[1].id = "Rock"; },
         "items_on_scene/l1_vilage item 1 names the item \"Rock\""},
        {"a plant here without a template", [](SaveDocument& d) { d.planted[0].records[0].name = "Weed"; },
         "planted/l1_vilage plant 0 names the item \"Weed\""},
        {"a person in a state no class or old number names",
         [](SaveDocument& d) { d.characters[0].records[1].st = "9"; },
         "It's impossible to convert legacy state with serialized value 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps earlier damage out, so exactly one problem can be
        // demanded.
        SaveDocument d = DuskvaneTest::FilledDocument();
        c.spoil(d);
        const std::vector<std::string> problems = SaveVerifier::Problems(d);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST(SaveVerifier, LooksOnlyWhereTheLoadLooks) {
    // All four changes are made to the same document, and the list must still be empty. The
    // sample's location is the village, so the cave's items are not looked at.
    SaveDocument d = DuskvaneTest::FilledDocument();
    d.itemsOnScene[4].records[0].id = "Rock";                       // in the cave, not loaded now
    d.characters[1].records[0].st = "nonsense";                     // a beast: no state is read
    d.characters[0].records[2].st = "nonsense";                     // a beast in the village
    d.chests[0].ChestSavedContent[0].ItemNameInResources = "Ghost"; // chests restore no templates
    EXPECT_EQ(SaveVerifier::Problems(d), std::vector<std::string>{});
}

TEST(SaveVerifier, TakesEveryStateClassAndTheOldStateNumbers) {
    // Old numbers are accepted from 0 to 6: the first, a middle one and the last are tried here,
    // and 7 is refused below. Numbers and names are matched exactly, so 03 is not 3 and a name in
    // lower case is unknown.
    for (const char* state : {"PeopleIdleState", "GuardingState", "DeadState", "BeastAttack", "0", "3", "6"})
        EXPECT_TRUE(SaveVerifier::IsLoadableState(state)) << state;
    for (const char* state : {"", "7", "9", "-1", "03", "guardingstate", "State"})
        EXPECT_FALSE(SaveVerifier::IsLoadableState(state)) << state;
    // The number table is also asked directly: 9 has no name, which is why a person in state 9 is
    // a problem in the table of cases above.
    EXPECT_EQ(CharacterRecord::LegacyStateName("3"), "GuardingState");
    EXPECT_EQ(CharacterRecord::LegacyStateName("5"), "PeopleAttackAfterGuardingState");
    EXPECT_FALSE(CharacterRecord::LegacyStateName("9").has_value());
}

} // namespace
