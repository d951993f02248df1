// Every section of the save document, filled, written, encrypted, decrypted and read back, for each
// version the game reads. The oldest version carries only a subset; what it does not carry must
// come back as the record's default, never as a value read from elsewhere.
#include "persistence/SaveDocument.h"
#include "tests/persistence/SampleSaves.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Duskvane;
using DuskvaneTest::FilledDocument;
using DuskvaneTest::ThroughFile;

// Each test runs once for each version in the list at the end. The fixture fills a document,
// passes it through ThroughFile in the version under test and keeps both ends, so a test only
// compares the copy with the original. What each version carries is compared directly; where the
// oldest one carries less, the test branches on Legacy() and expects an empty list, an unset
// optional or a default instead. Lists of records per location share one helper that compares them
// in order.
class SaveRoundTrip : public ::testing::TestWithParam<std::string> {
protected:
    bool Legacy() const { return GetParam() == SaveDocument::legacyVersion; }

    // Members are initialised in the order they are declared, and the copy below is made from this
    // document, so this one has to stay first.
    const SaveDocument written = FilledDocument();
    SaveDocument read = ThroughFile(written, GetParam());
};

// The size check stops only this helper, not the calling test, and keeps the loop from indexing
// past the end of a shorter list. Sections are matched by position, so a changed order of
// locations fails too.
void ExpectSameRecords(const auto& expected, const auto& actual) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].location, expected[i].location);
        EXPECT_EQ(actual[i].records, expected[i].records) << "location " << expected[i].location;
    }
}

TEST_P(SaveRoundTrip, KeepsTheVersionItWasReadAsAndReportsNothing) {
    EXPECT_EQ(read.version, GetParam());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
}

TEST_P(SaveRoundTrip, WorldComesBackWithClockLocationAndDialogVariants) {
    EXPECT_EQ(read.world.date, written.world.date);
    EXPECT_EQ(read.world.loc, written.world.loc);
    if (Legacy())
        EXPECT_TRUE(read.world.nonCombatantsDialogs.empty());
    else
        EXPECT_EQ(read.world.nonCombatantsDialogs, written.world.nonCombatantsDialogs);
}

TEST_P(SaveRoundTrip, PlayerParametersComeBackFieldByField) {
    const PlayerParamsRecord& w = written.params;
    const PlayerParamsRecord& r = read.params;
    EXPECT_EQ(r.health, w.health);
    EXPECT_EQ(r.interval, w.interval);
    EXPECT_EQ(r.money, w.money);
    EXPECT_EQ(r.pos, w.pos);
    EXPECT_EQ(r.pRot, w.pRot);
    // The five fields above exist in each layout. The early return keeps the comparisons below
    // from running against values the oldest layout does not store.
    if (Legacy()) {
        EXPECT_FALSE(r.runDurationLeft.has_value());
        EXPECT_TRUE(r.levelAds.empty());
        return;
    }
    EXPECT_EQ(r.level, w.level);
    EXPECT_EQ(r.scoresToLevel, w.scoresToLevel);
    EXPECT_EQ(r.agility, w.agility);
    EXPECT_EQ(r.lastSleep, w.lastSleep);
    EXPECT_EQ(r.runDurationLeft, w.runDurationLeft);
    EXPECT_EQ(r.scores, w.scores);
    EXPECT_EQ(r.luck, w.luck);
    EXPECT_EQ(r.stamina, w.stamina);
    EXPECT_EQ(r.accuracy, w.accuracy);
    EXPECT_EQ(r.levelAds, w.levelAds);
}

TEST_P(SaveRoundTrip, InventoryComesBackWithSlotsStacksAndBelt) {
    const InventoryRecord& w = written.inventory;
    const InventoryRecord& r = read.inventory;
    EXPECT_EQ(r.outfit, w.outfit);
    EXPECT_EQ(r.slot1, w.slot1);
    EXPECT_TRUE(r.slot2.IsEmpty());
    EXPECT_EQ(r.bag, w.bag) << "two stacks of the same item and condition stay two stacks";
    if (Legacy()) {
        EXPECT_FALSE(r.activeSlot.has_value());
        EXPECT_TRUE(r.belt.empty());
    } else {
        EXPECT_EQ(r.activeSlot, w.activeSlot);
        EXPECT_EQ(r.belt, w.belt);
    }
}

TEST_P(SaveRoundTrip, CharactersOfEveryLocationComeBackWithTheirKindsAttributes) {
    if (!Legacy()) {
        ExpectSameRecords(written.characters, read.characters);
        return;
    }
    // The oldest layout keeps where a character is and whether it lives, nothing more.
    ASSERT_EQ(read.characters.size(), written.characters.size());
    for (size_t s = 0; s < written.characters.size(); ++s) {
        const auto& expected = written.characters[s].records;
        const auto& actual = read.characters[s].records;
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // Fields not assigned here keep their defaults, and the whole record is compared, so
            // the test also fails if the reader fills in something the oldest layout does not
            // hold.
            CharacterRecord subset;
            subset.id = expected[i].id;
            subset.pos = expected[i].pos;
            subset.rot = expected[i].rot;
            subset.health = expected[i].health;
            EXPECT_EQ(actual[i], subset) << expected[i].id;
        }
    }
}

TEST_P(SaveRoundTrip, PeacefulCharactersComeBackWithTheirRoutinePoint) {
    if (Legacy()) {
        EXPECT_FALSE(read.nonCombatants.has_value());
        return;
    }
    ASSERT_TRUE(read.nonCombatants.has_value());
    ExpectSameRecords(*written.nonCombatants, *read.nonCombatants);
}

TEST_P(SaveRoundTrip, GroundItemsOfEveryLocationComeBack) {
    ExpectSameRecords(written.itemsOnScene, read.itemsOnScene);
}

TEST_P(SaveRoundTrip, StoryPhaseAndNotepadMarkComeBack) {
    EXPECT_EQ(read.story.currentPhase, written.story.currentPhase);
    // The sample was saved at phase 17 with the notepad last read at 16: the oldest version must
    // give 17 and 0, the others 17 and 16.
    EXPECT_EQ(read.story.notepadLastPhase, Legacy() ? 0 : written.story.notepadLastPhase);
}

TEST_P(SaveRoundTrip, PlantsComeBackWithTheirPlantingDate) {
    if (Legacy())
        EXPECT_TRUE(read.planted.empty());
    else
        ExpectSameRecords(written.planted, read.planted);
}

TEST_P(SaveRoundTrip, ChestsAndDiscoveredCachesComeBack) {
    if (Legacy()) {
        EXPECT_TRUE(read.chests.empty());
        EXPECT_TRUE(read.savedCaches.empty());
        return;
    }
    EXPECT_EQ(read.chests, written.chests) << "including a never-refilled empty chest";
    EXPECT_EQ(read.savedCaches, written.savedCaches);
}

TEST_P(SaveRoundTrip, ALocationSaveBringsItsArrivalPointBack) {
    // The fixture's document is const and has no arrival point, so the test makes its own. The
    // last check uses the fixture's copy to show that a save without one is not taken for a
    // location save.
    SaveDocument travel = FilledDocument();
    travel.jumpPoint = 7;
    travel.world.loc = "l2_forest";
    const SaveDocument back = ThroughFile(travel, GetParam());
    EXPECT_EQ(back.jumpPoint, 7);
    EXPECT_TRUE(back.IsLocationSave());
    EXPECT_FALSE(read.IsLocationSave());
}

INSTANTIATE_TEST_SUITE_P(EveryReadableVersion, SaveRoundTrip,
                         ::testing::Values(SaveDocument::legacyVersion, SaveDocument::previousVersion,
                                           SaveDocument::currentVersion),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ from each other, so 0.1.03 becomes v0_1_03.
                             std::string name = "v" + info.param;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

} // namespace
