// What the readers refuse, where the game's load would stop, and what they only skip or default,
// where the load goes on. Each case spoils one place of an otherwise good document.
#include "core/TypeConverter.h"
#include "persistence/SaveError.h"
#include "persistence/SaveReader.h"
#include "tests/persistence/SampleSaves.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

using namespace Duskvane;
using Failure = SaveError::Failure;

// Raw format puts no line breaks or indentation between elements, and the declaration is left out.
// Each spoiled document thus starts directly at its root element, as one unbroken run of tags.
std::string Raw(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// The good document with the first node at `xpath` removed (an element, or an attribute "@name").
std::string Without(std::string_view xpath,
                    const std::string& xml = SaveWriter::ToXml(DuskvaneTest::FilledDocument())) {
    // The document comes in as text and leaves as text, so damage can be stacked: pass the result
    // of one call as the last argument of the next. When that argument is left out, a fresh sample
    // is written for the call, so no case sees another's damage.
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    // Only the first match in document order is taken. In "levelAds/level/@index" the sample has
    // two marked levels, and just the first loses its index. A path that matches nothing fails the
    // test here instead of quietly leaving the document whole.
    const pugi::xpath_node hit = doc.select_node(std::string(xpath).c_str());
    EXPECT_TRUE(hit) << "nothing at " << xpath;
    // For an attribute hit, pugixml leaves node() empty and gives the owning element as parent().
    // Removal therefore takes two routes: the attribute is removed from its element, the element
    // from its own parent.
    if (hit.attribute())
        hit.parent().remove_attribute(hit.attribute());
    else
        hit.node().parent().remove_child(hit.node());
    return Raw(doc);
}

// The good document with attribute `name` of the first element at `xpath` set to `value`.
std::string With(std::string_view xpath, const char* name, const char* value,
                 const std::string& xml = SaveWriter::ToXml(DuskvaneTest::FilledDocument())) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    // The path must lead to an element. An "@name" path would give an empty node() and fail the
    // check below; the attribute is named by the separate argument instead.
    pugi::xml_node node = doc.select_node(std::string(xpath).c_str()).node();
    EXPECT_TRUE(node) << "nothing at " << xpath;
    pugi::xml_attribute attribute = node.attribute(name);
    // An attribute the element lacks is appended, so a case can also add a value that the writer
    // left out and not just change one that is there.
    if (!attribute) attribute = node.append_attribute(name);
    attribute.set_value(value);
    return Raw(doc);
}

// The good document as a location save with the arrival point `point`.
std::string WithJumping(const char* point) {
    // The new element is spliced into the text directly after the version element, giving for
    // "east" <version value="0.1.03"/><jumping point="east"/>. The literal below must match the
    // writer's output character for character, so it has to change along with the version the
    // writer declares. The point goes in unescaped, so pass only text that is valid inside an
    // attribute.
    std::string xml = SaveWriter::ToXml(DuskvaneTest::FilledDocument());
    const std::string version = "<version value=\"0.1.03\"/>";
    return xml.insert(xml.find(version) + version.size(), std::string("<jumping point=\"") + point + "\"/>");
}

// The error a read of `xml` stops with; ADD_FAILURE when it reads.
SaveError ErrorOf(const std::string& xml) {
    // Only SaveError is caught. Any other exception leaves this helper and fails the calling test,
    // so a reader that let a parsing exception through would not pass as a proper refusal.
    try {
        SaveReader::FromXml(xml, "spoiled.xml");
    } catch (const SaveError& e) {
        return e;
    }
    // The function returns a value, so a fatal ASSERT cannot be used here. The failure is recorded
    // and a stand-by error is returned, whose kind, WriteFailed, is not expected by any read case;
    // the caller's own comparison then fails as well.
    ADD_FAILURE() << "read without an error";
    return SaveError(Failure::WriteFailed, "", "none");
}

// One way to spoil the sample and the refusal it must cause. The message part is a fragment to be
// found in the reason, so it should hold enough of the place, such as the element path or the
// quoted attribute, to tell this refusal from its neighbours.
struct RefusedCase {
    std::string name;
    std::string xml;
    Failure failure;
    std::string inMessage;
};

// The sample's loaded location is l1_vilage, which is why the rows about ground items, peaceful
// characters and plants "here" spoil that section: a bad record there stops the read. The same
// kind of damage to an item in l5_cave only costs that record, as a later test shows. Characters
// have no such row, because an unreadable one is skipped even in the loaded location.
TEST(SaveReader, StopsWhereTheLoadWouldStopNamingTheFileThePlaceAndTheReason) {
    // The whole table is built before the loop starts. If a path stops matching after a change to
    // the sample or the writer, the failure therefore appears without a case name, and the path in
    // its message is what leads to the row.
    const RefusedCase cases[] = {
        {"no world", Without("/section/world"), Failure::MissingElement, "<section> has no <world>"},
        {"no clock", Without("/section/world/main/@date"), Failure::MissingAttribute,
         "<section/world/main> has no attribute \"date\""},
        {"no location", Without("/section/world/main/@loc"), Failure::MissingAttribute, "\"loc\""},
        {"no dialog variants", Without("/section/world/nonCombatantsDialogs"), Failure::MissingElement,
         "<nonCombatantsDialogs>"},
        {"a dialog variant without its phase", Without("/section/world/nonCombatantsDialogs/*[1]/@phase"),
         Failure::MissingAttribute, "noncombatants_vilage_regular_1> has no attribute \"phase\""},
        {"no ground items", Without("/section/items_on_scene"), Failure::MissingElement, "<items_on_scene>"},
        {"no characters", Without("/section/characters"), Failure::MissingElement, "<characters>"},
        {"no plants", Without("/section/planted"), Failure::MissingElement, "<planted>"},
        {"no ground items of the loaded location", Without("/section/items_on_scene/l1_vilage"),
         Failure::MissingElement, "<section/items_on_scene> has no element for the location \"l1_vilage\""},
        {"no characters of the loaded location", Without("/section/characters/l1_vilage"),
         Failure::MissingElement, "<section/characters> has no element for the location \"l1_vilage\""},
        {"no plants of the loaded location", Without("/section/planted/l1_vilage"), Failure::MissingElement,
         "<section/planted> has no element for the location \"l1_vilage\""},
        {"no player", Without("/section/params"), Failure::MissingElement, "<params>"},
        {"no health", Without("/section/params/main/@health"), Failure::MissingAttribute, "\"health\""},
        {"no level", Without("/section/params/main/@level"), Failure::MissingAttribute, "\"level\""},
        {"no experience", Without("/section/params/main/@scoresToLevel"), Failure::MissingAttribute,
         "\"scoresToLevel\""},
        {"no satiety", Without("/section/params/main/@agility"), Failure::MissingAttribute, "\"agility\""},
        {"no last sleep", Without("/section/params/main/@lastSleep"), Failure::MissingAttribute,
         "\"lastSleep\""},
        {"no upgrade points", Without("/section/params/upgrade/@scores"), Failure::MissingAttribute,
         "\"scores\""},
        {"no accuracy", Without("/section/params/upgrade/@accuracy"), Failure::MissingAttribute,
         "\"accuracy\""},
        {"no interval", Without("/section/params/upgrade/@interval"), Failure::MissingAttribute,
         "\"interval\""},
        {"no money", Without("/section/params/upgrade/@money"), Failure::MissingAttribute, "\"money\""},
        {"no placement", Without("/section/params/placement"), Failure::MissingElement, "<placement>"},
        {"no player rotation", Without("/section/params/placement/@pRot"), Failure::MissingAttribute,
         "\"pRot\""},
        {"a marked level without its index", Without("/section/params/levelAds/level/@index"),
         Failure::MissingAttribute, "<section/params/levelAds/level> has no attribute \"index\""},
        {"no slots", Without("/section/slots"), Failure::MissingElement, "<slots>"},
        {"no outfit slot", Without("/section/slots/outfit"), Failure::MissingElement, "<outfit>"},
        {"no second weapon slot", Without("/section/slots/slot2"), Failure::MissingElement, "<slot2>"},
        {"a slot without an id", Without("/section/slots/slot1/@id"), Failure::MissingAttribute, "\"id\""},
        {"a held weapon without its condition", Without("/section/slots/slot1/@st"),
         Failure::MissingAttribute, "<section/slots/slot1> has no attribute \"st\""},
        {"an active slot without its number", Without("/section/slots/activeSlot/@currentSlot"),
         Failure::MissingAttribute, "\"currentSlot\""},
        {"no bag", Without("/section/bag"), Failure::MissingElement, "<bag>"},
        {"a bag stack without its count", Without("/section/bag/item1/@c"), Failure::MissingAttribute,
         "<section/bag/item1> has no attribute \"c\""},
        {"no story", Without("/section/behaviour"), Failure::MissingElement, "<behaviour>"},
        {"no notepad mark", Without("/section/behaviour/@notepadLastPhase"), Failure::MissingAttribute,
         "\"notepadLastPhase\""},
        {"a ground item here without its condition", Without("/section/items_on_scene/l1_vilage/item0/@st"),
         Failure::MissingAttribute, "<section/items_on_scene/l1_vilage/item0> has no attribute \"st\""},
        {"a peaceful character here without its routine date",
         Without("/section/nonCombatants/l1_vilage/npc/@date"), Failure::MissingAttribute, "\"date\""},
        {"a plant here without its count", Without("/section/planted/l1_vilage/plant0/@count"),
         Failure::MissingAttribute, "\"count\""},
        {"a cache without its location", Without("/section/savedCaches/data/@loc"), Failure::MissingAttribute,
         "<section/savedCaches/data> has no attribute \"loc\""},
        {"health that is not a number", With("/section/params/main", "health", "lots"), Failure::BadValue,
         "<section/params/main> \"health\" is not an integer: \"lots\""},
        {"an integer with a fraction", With("/section/params/upgrade", "money", "12.5"), Failure::BadValue,
         "\"money\" is not an integer"},
        {"a clock in another date form", With("/section/world/main", "date", "3/2/2031 13:05:09"),
         Failure::BadValue, "\"date\" is not a date \"MM/dd/yyyy HH:mm:ss\""},
        {"a vector of two numbers", With("/section/params/placement", "pos", "1;2"), Failure::BadValue,
         "\"pos\" is not a vector"},
        {"a condition that is not a number", With("/section/bag/item0", "st", "worn"), Failure::BadValue,
         "\"st\" is not a number"},
        {"a peaceful character with a bad flag", With("/section/nonCombatants/l1_vilage/npc", "got", "yes"),
         Failure::BadValue, "\"got\" is not \"True\" or \"False\""},
        {"an arrival point that is not a number", WithJumping("east"), Failure::BadValue,
         "<section/jumping> \"point\" is not an integer: \"east\""},
        {"no version", Without("/section/version"), Failure::UnknownVersion, "has no <version>"},
        {"an unknown version", With("/section/version", "value", "0.2.00"), Failure::UnknownVersion,
         "version \"0.2.00\" is not one this game reads (0.1.01, 0.1.02, 0.1.03)"},
        {"an empty version", With("/section/version", "value", ""), Failure::UnknownVersion, "version \"\""},
        {"a root that is not a save", "<save><version value=\"0.1.03\"/></save>", Failure::MissingElement,
         "the root element is <save>, not <section>"},
        {"not XML", "<section><version value=\"0.1.03\"/>", Failure::NotXml, "not an XML document"},
        {"no text", "", Failure::NotXml, "not an XML document"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveError e = ErrorOf(c.xml);
        // The names are compared instead of the enum values so that a mismatch prints two readable
        // words. The std::string on one side makes it a comparison of text.
        EXPECT_EQ(SaveError::FailureName(e.Why()), std::string(SaveError::FailureName(c.failure)));
        EXPECT_EQ(e.File(), "spoiled.xml");
        // Searching backwards from position 0 can match only at the very start, so this checks for
        // a prefix: what() must open with the file name that ErrorOf passed in, followed by a
        // colon and a space.
        EXPECT_EQ(std::string(e.what()).rfind("spoiled.xml: ", 0), 0u) << e.what();
        EXPECT_NE(e.Reason().find(c.inMessage), std::string::npos) << e.Reason();
    }
}

// These parts may be missing without even a warning, unlike luck, stamina and the run duration in
// the next test, which are defaulted but reported. A part that becomes required belongs in the
// table above instead.
TEST(SaveReader, ReadsWithoutWhatTheLoadMayGoWithout) {
    // The last entry works from the inside out: With first changes the outfit's id, then Without
    // removes its condition. The condition may go only along with the item; slot1, which still
    // names its weapon, is refused without one in the table above.
    const std::string cases[] = {
        Without("/section/params/levelAds"),
        Without("/section/belt"),
        Without("/section/slots/activeSlot"),
        Without("/section/nonCombatants"),
        Without("/section/chests"),
        Without("/section/savedCaches"),
        Without("/section/slots/outfit/@st", With("/section/slots/outfit", "id", "")),
    };
    for (const std::string& xml : cases) {
        const SaveDocument d = SaveReader::FromXml(xml);
        EXPECT_TRUE(d.warnings.empty()) << xml;
    }
    const SaveDocument noPeaceful = SaveReader::FromXml(Without("/section/nonCombatants"));
    EXPECT_FALSE(noPeaceful.nonCombatants.has_value())
        << "absent, not empty: the game keeps what it remembered";
    // Leaving out the whole activeSlot element is allowed and gives no value. An activeSlot
    // element that is present but lacks currentSlot is refused, so the two must not be treated
    // alike.
    const SaveDocument noActive = SaveReader::FromXml(Without("/section/slots/activeSlot"));
    EXPECT_FALSE(noActive.inventory.activeSlot.has_value());
}

// The sample has luck 9, stamina 0.07 and a run duration of 11.25, so the zeros and the missing
// value below can come only from the defaults. One field is made unreadable and two are removed,
// which covers both wordings of the warning.
TEST(SaveReader, DefaultsLuckStaminaAndRunDurationThatAreMissingOrDoNotReadAndSaysSo) {
    std::string xml = Without("/section/params/upgrade/@luck");
    xml = With("/section/params/upgrade", "stamina", "strong", xml);
    xml = Without("/section/params/main/@runDurationLeft", xml);
    const SaveDocument d = SaveReader::FromXml(xml);
    EXPECT_EQ(d.params.luck, 0);
    EXPECT_EQ(d.params.stamina, 0.0f);
    EXPECT_FALSE(d.params.runDurationLeft.has_value()) << "the meter starts full, which only the game knows";
    // The count is asserted because the lines below index into the list. Checking by index also
    // fixes the order of the warnings: luck, stamina, then run duration.
    ASSERT_EQ(d.warnings.size(), 3u);
    EXPECT_NE(d.warnings[0].find("\"luck\" is missing"), std::string::npos) << d.warnings[0];
    EXPECT_NE(d.warnings[1].find("\"stamina\" does not read (\"strong\")"), std::string::npos)
        << d.warnings[1];
    EXPECT_NE(d.warnings[2].find("\"runDurationLeft\" is missing"), std::string::npos) << d.warnings[2];
}

TEST(SaveReader, SkipsACharacterItCannotReadAndRestoresTheNext) {
    // The village holds four characters in the sample: guard, trader, wolf and dead person,
    // written as npc0 to npc3. Removing "agg" from npc1 spoils the trader alone, so three records
    // remain and the wolf moves up to index 1.
    const SaveDocument d = SaveReader::FromXml(Without("/section/characters/l1_vilage/npc1/@agg"));
    // This reference points into the document, so the document has to stay in a named variable.
    // Calling FromXml inside this expression would leave the reference dangling.
    const auto& village = FindLocation(d.characters, "l1_vilage")->records;
    ASSERT_EQ(village.size(), 3u);
    EXPECT_EQ(village[0].id, "npc_people_comendant");
    EXPECT_EQ(village[1].id, "WolfInForest") << "the trader without \"agg\" is skipped";
    ASSERT_EQ(d.warnings.size(), 1u);
    EXPECT_NE(d.warnings[0].find("<section/characters/l1_vilage/npc1> has no attribute \"agg\"; skipped"),
              std::string::npos)
        << d.warnings[0];
    // The kept count agrees with the records that were read, not with the elements in the file:
    // four elements less the skipped one gives 3.
    EXPECT_EQ(FindLocation(d.characters, "l1_vilage")->keptRecords, 3u);
}

// Without a third argument FromXml reads the records of the other locations too, which is why they
// give warnings here. With OfLoadedLocation, as in a later test, the same bad wolf in the forest
// gives none.
TEST(SaveReader, SkipsBadRecordsOfOtherLocationsBecauseTheLoadNeverReadsThem) {
    // The cave has one item and the forest one wolf in the sample, so spoiling each leaves both
    // lists empty, with one warning apiece.
    std::string xml = Without("/section/items_on_scene/l5_cave/item0/@id");
    xml = With("/section/characters/l2_forest/npc0", "health", "half", xml);
    const SaveDocument d = SaveReader::FromXml(xml);
    EXPECT_TRUE(FindLocation(d.itemsOnScene, "l5_cave")->records.empty());
    EXPECT_TRUE(FindLocation(d.characters, "l2_forest")->records.empty());
    EXPECT_EQ(d.warnings.size(), 2u);
    EXPECT_TRUE(FindLocation(d.itemsOnScene, "l5_cave")->kept.IsSet())
        << "still copied to the next save as it is";
}

// Each villager is spoiled in a different way, so one read covers all the cases: npc0 loses its
// guard rotation and money, npc1 its corpse list, npc2 gets a broken list, and npc3, who is dead,
// gets a spawn zone. All four must survive.
TEST(SaveReader, ReadsCharactersAsTheSpawnerNeedsThem) {
    std::string xml = With("/section/characters/l1_vilage/npc3", "spawnZone", "4");
    xml = Without("/section/characters/l1_vilage/npc0/@gRot", xml);
    xml = Without("/section/characters/l1_vilage/npc0/@money", xml);
    xml = Without("/section/characters/l1_vilage/npc1/@corpseItems", xml);
    // The second entry has no colon, so the good entries on either side of it are dropped too. The
    // warning counts entries from one, hence "entry 2".
    xml = With("/section/characters/l1_vilage/npc2", "corpseItems", "MeleeAxe:0.5;broken;bangage:1", xml);
    const SaveDocument d = SaveReader::FromXml(xml);
    const auto& village = FindLocation(d.characters, "l1_vilage")->records;
    ASSERT_EQ(village.size(), 4u);
    EXPECT_TRUE(village[0].gPos.has_value());
    EXPECT_FALSE(village[0].gRot.has_value()) << "a guard point without a rotation";
    // The guard carries 35 in the sample, so 0 is the default for a missing amount and not a value
    // that was read.
    EXPECT_EQ(village[0].money, 0);
    EXPECT_TRUE(village[1].corpseItems.empty());
    // An absent list and a broken one both come back empty; only this flag tells them apart. It
    // stays false for the trader, whose list is absent, and becomes true for the wolf, whose list
    // is broken.
    EXPECT_FALSE(village[1].corpseItemsUnread);
    EXPECT_TRUE(village[2].corpseItems.empty()) << "a bad entry: none of the list, not the ones before it";
    EXPECT_TRUE(village[2].corpseItemsUnread);
    // The sample gives this wolf "agg" true, and its corpse list is the one thing spoiled, so a
    // list that does not read also clears the aggression.
    EXPECT_FALSE(village[2].agg.has_value()) << "and no aggression: the spawner decides it anew";
    EXPECT_EQ(village[3].spawnZone, -1) << "a corpse never counts toward a spawn zone";
    EXPECT_EQ(village[3].timeDead, DuskvaneTest::Date(2031, 3, 2, 13, 5, 9));
    // Only the broken list is reported. The missing rotation, money and list, and the spawn zone
    // taken from the corpse, all pass without a warning.
    ASSERT_EQ(d.warnings.size(), 1u);
    EXPECT_NE(d.warnings[0].find("npc2> \"corpseItems\": entry 2 does not read; none of the list is kept"),
              std::string::npos)
        << d.warnings[0];
}

TEST(SaveReader, AnOldStyleCharacterInACurrentSaveComesBackAsTheOldestLoaderBringsIt) {
    // What a save made right after loading the oldest layout copies into the other locations.
    std::string xml = Without("/section/characters/l2_forest/npc0/@type");
    // A missing "type" is what marks the old style. The sample's wolf still has "agg" true and
    // spawn zone 2 in the text, yet both are ignored, while id and health 60 are kept. The record
    // is neither skipped nor reported.
    const SaveDocument d = SaveReader::FromXml(xml, "load.xml");
    // The streamed part is evaluated only when the check fails, that is, when there is at least
    // one warning, so front() is not called on an empty list.
    EXPECT_TRUE(d.warnings.empty()) << d.warnings.front();
    const auto& forest = FindLocation(d.characters, "l2_forest")->records;
    ASSERT_EQ(forest.size(), 1u);
    EXPECT_EQ(forest[0].id, "WolfInForest");
    EXPECT_EQ(forest[0].health, 60);
    EXPECT_FALSE(forest[0].agg.has_value());
    EXPECT_EQ(forest[0].spawnZone, -1);
}

// This follows a full round: load one location, add a character to another, write, then read
// everything. It guards the rule that a record the load did not read reaches the next save
// unchanged, even one that would not read.
TEST(SaveReader, ALoadReadsTheRecordsOfItsLocationAndKeepsTheOthersForTheNextSave) {
    std::string xml = With("/section/characters/l2_forest/npc0", "health", "half");
    const SaveDocument d = SaveReader::FromXml(xml, "load.xml", SaveReader::Records::OfLoadedLocation);
    EXPECT_TRUE(d.warnings.empty()) << "the forest's records are not read, so nothing is wrong with them";
    const auto* village = FindLocation(d.characters, "l1_vilage");
    const auto* forest = FindLocation(d.characters, "l2_forest");
    ASSERT_NE(village, nullptr);
    ASSERT_NE(forest, nullptr);
    EXPECT_TRUE(village->recordsRead);
    EXPECT_EQ(village->records.size(), 4u);
    // An empty record list alone does not mean that a location is empty. This flag tells a list
    // that was not read from one that was read and had nothing in it.
    EXPECT_FALSE(forest->recordsRead);
    EXPECT_TRUE(forest->records.empty());
    EXPECT_TRUE(forest->kept.IsSet());
    EXPECT_FALSE(FindLocation(d.itemsOnScene, "l5_cave")->recordsRead);
    EXPECT_EQ(d.chests.size(), 2u) << "chests are the whole game's, always read";

    // A copy is changed because the loaded document is const. The wolf is added to a location
    // whose own record exists only in its kept form, so the writer has to join the two.
    SaveDocument again = d;
    FindLocation(again.characters, "l2_forest")->records.push_back(DuskvaneTest::Beast());
    const std::string written = SaveWriter::ToXml(again);
    EXPECT_NE(written.find("health=\"half\""), std::string::npos) << "kept as it was";
    // The kept record must still be npc0, with its attributes in the same order and its numbers in
    // the same form, such as -40;2;7.75. The added wolf therefore must not take its place or its
    // element name.
    EXPECT_NE(written.find(
                  "<l2_forest><npc0 id=\"WolfInForest\" pos=\"-40;2;7.75\" rot=\"0;45;0\" health=\"half\""),
              std::string::npos);
    // Read with all locations this time, the forest holds two wolves: the kept one with health
    // "half", which is skipped, and the added one. That leaves exactly one record.
    const SaveDocument all = SaveReader::FromXml(written);
    ASSERT_EQ(FindLocation(all.characters, "l2_forest")->records.size(), 1u)
        << "the bad one is skipped, the sent one read";
    EXPECT_EQ(FindLocation(all.characters, "l2_forest")->records[0], DuskvaneTest::Beast());
}

// The expected result comes from SerializedItem::FromStringCollection, not from values written
// here, so this test demands agreement between two parsers. A change to the item list format has
// to be made in both.
TEST(SaveReader, ReadsItemListsExactlyAsTheItemListTextIsDefined) {
    DuskvaneTest::LogCapture quiet;
    // The entries probe the edges: a trailing or doubled semicolon, an empty name, a missing or
    // repeated colon, spaces on either side, signs, exponents, hexadecimal, not-a-number, infinity
    // and a name outside ASCII. Which of them are valid is deliberately not stated here.
    const char* lists[] = {"a:1;b:0.5", "MeleeAxe:0.79", "a:1;",       ":1",       "a",      "a:x;b:1",
                           "a:1:2;b:1", " a:1",          "a: 1",       "a:+1;b:2", "a:1e-5", "a:1E+07",
                           "a:nan",     "a:-inf",        "a:1;;b:2",   "a;b:1",    "a:.5",   "a:5.",
                           "a:0x1p3",   "a:1 ",          "Сундук:0.25"};
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        const SaveDocument d =
            SaveReader::FromXml(With("/section/chests/VillageTraderQuest1", "content", list));
        const std::vector<SerializedItem> expected = SerializedItem::FromStringCollection(list);
        const std::vector<SerializedItem>& actual = d.chests[0].ChestSavedContent;
        // The size is asserted before the loop because a shorter result would be indexed past its
        // end. A mismatch therefore ends the test at that list, and the lists after it are not
        // tried.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].ItemNameInResources, expected[i].ItemNameInResources);
            // The bits are compared because == would not do: a NaN is unequal even to itself,
            // while -0 and 0 count as equal although they differ in the sign bit.
            EXPECT_EQ(std::bit_cast<uint32_t>(actual[i].State), std::bit_cast<uint32_t>(expected[i].State));
        }
    }
}

TEST(SaveReader, ReadsNumbersAndVectorsExactlyAsTheirTextFormsAreDefined) {
    // The last entry lies just beyond the largest float, about 3.4028235e38, and so tests
    // overflow. "1,5" guards against a decimal comma, and "1.5;2" against a parser that stops at
    // the first character it cannot use.
    const char* numbers[] = {"0.5",  "-0",       "1E-05", "1e+07", " 2.5",  "2.5 ",
                             "+2.5", "++1",      "",      "-",     ".5",    "5.",
                             "nan",  "Infinity", "1,5",   "0x10",  "1.5;2", "3.4028236e38"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        const std::string xml = With("/section/params/main", "agility", number);
        const std::optional<float> expected = TypeConverter::TryStringToFloat(number);
        // When the converter rejects a text, the reader must refuse the whole save with BadValue,
        // because satiety is a required value. Text that does not convert is thus tested as
        // strictly as text that does.
        if (!expected) {
            EXPECT_EQ(ErrorOf(xml).Why(), Failure::BadValue);
            continue;
        }
        EXPECT_EQ(std::bit_cast<uint32_t>(SaveReader::FromXml(xml).params.agility),
                  std::bit_cast<uint32_t>(*expected));
    }
    // Besides bad numbers, these vary the count and place of the separators: too few parts, too
    // many, an empty one in the middle, and a semicolon at either end. TryStringToVector3 decides
    // which are valid, as the float converter did above.
    const char* vectors[] = {"1;2;3",  "-1.5;0;1E-05", "1;2;3;4", "1; 2;3",     " 1;2;3", "1;2",   "1;;3",
                             "1;2;3;", "+1;2;3",       "1;2;x",   "nan;inf;-0", ";1;2;3", "1;2;3 "};
    for (const char* vector : vectors) {
        SCOPED_TRACE(vector);
        const std::string xml = With("/section/params/placement", "pos", vector);
        const std::optional<dv::Vector3> expected = TypeConverter::TryStringToVector3(vector);
        if (!expected) {
            EXPECT_EQ(ErrorOf(xml).Why(), Failure::BadValue);
            continue;
        }
        const dv::Vector3 actual = SaveReader::FromXml(xml).params.pos;
        // Components are compared one by one by their bits, for the sake of entries like
        // "nan;inf;-0".
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(actual[i]), std::bit_cast<uint32_t>((*expected)[i]));
    }
}

// A bad chest date costs only the date: the two items stay and the load goes on. The sample's
// second chest has no refill date at all, and since just one warning is expected, that must read
// silently.
TEST(SaveReader, GivesAChestWhoseDateDoesNotReadNoRefillDate) {
    std::string xml = With("/section/chests/VillageTraderQuest1", "date", "someday");
    const SaveDocument d = SaveReader::FromXml(xml);
    ASSERT_EQ(d.chests.size(), 2u);
    EXPECT_FALSE(d.chests[0].LastRefillDate.has_value());
    EXPECT_EQ(d.chests[0].ChestSavedContent.size(), 2u);
    ASSERT_EQ(d.warnings.size(), 1u);
    EXPECT_NE(d.warnings[0].find("counts as never refilled"), std::string::npos);
    // Chest dates are also accepted in a looser form: "3/1/2031 8:00 AM" gives 08:00 on 1 March.
    // The world clock of a current save is stricter, and a similar form is refused in the table
    // above.
    const SaveDocument lenient =
        SaveReader::FromXml(With("/section/chests/VillageTraderQuest1", "date", "3/1/2031 8:00 AM"));
    EXPECT_EQ(lenient.chests[0].LastRefillDate, DuskvaneTest::Date(2031, 3, 1, 8, 0, 0));
}

TEST(SaveReader, FindsTheChestsWhereverTheyAreBelowTheRoot) {
    pugi::xml_document doc;
    doc.load_string(SaveWriter::ToXml(DuskvaneTest::FilledDocument()).c_str());
    pugi::xml_node section = doc.child("section");
    // The node handle refers to the document itself, so this moves the chests to
    // section/world/chests in the text that Raw then writes. A reader that looked only directly
    // under the root would find none.
    section.child("world").append_move(section.child("chests"));
    const SaveDocument d = SaveReader::FromXml(Raw(doc));
    EXPECT_EQ(d.chests.size(), 2u);
}

TEST(SaveReader, ReadsTheOldestLayoutFromItsOwnSubset) {
    const std::string legacy =
        "<section><version value=\"0.1.01\"/><jumping point=\"2\"/>"
        "<world><main date=\"3/2/2031 1:05:09 PM\" loc=\"l3_swamp\"/></world>"
        "<params><main health=\"40\"/><upgrade interval=\"3\" money=\"77\"/><placement pos=\"1;2;3\" "
        "pRot=\"10;20;30\"/></params>"
        "<slots><outfit id=\"\" st=\"\"/><slot1 id=\"MeleeAxe\" st=\"0.5\"/><slot2 id=\"\" st=\"\"/></slots>"
        "<bag><item0 id=\"ProvisionFood\" st=\"1\" c=\"2\"/></bag>"
        "<items_on_scene><l3_swamp><item0 id=\"bangage\" pos=\"0;0;0\" rot=\"0;0;0\" "
        "st=\"1\"/></l3_swamp></items_on_scene>"
        "<characters><l3_swamp><npc0 id=\"WolfInForest\" pos=\"5;0;5\" rot=\"0;10;0\" health=\"30\"/>"
        "<npc1 id=\"broken\" pos=\"5;0;5\"/></l3_swamp></characters><behaviour "
        "currentPhase=\"38\"/></section>";
    const SaveDocument d = SaveReader::FromXml(legacy);
    EXPECT_TRUE(d.IsLegacy());
    EXPECT_EQ(d.jumpPoint, 2);
    // The text says 1:05:09 PM, so the expected hour is 13. A current save with its clock in
    // another form than MM/dd/yyyy HH:mm:ss is refused.
    EXPECT_EQ(d.world.date, DuskvaneTest::Date(2031, 3, 2, 13, 5, 9)) << "the oldest clock is read leniently";
    EXPECT_EQ(d.params.money, 77);
    EXPECT_EQ(d.params.pRot, (dv::Vector3{10, 20, 30}));
    EXPECT_EQ(d.inventory.slot1, (InventoryRecord::Slot{"MeleeAxe", 0.5f}));
    EXPECT_EQ(d.inventory.bag.size(), 1u);
    EXPECT_EQ(d.story.currentPhase, 38);
    const auto& swamp = FindLocation(d.characters, "l3_swamp")->records;
    // The second character has neither rotation nor health, so only the wolf remains.
    ASSERT_EQ(swamp.size(), 1u) << "a character it cannot read is skipped";
    EXPECT_EQ(swamp[0].health, 30);
    EXPECT_FALSE(swamp[0].agg.has_value()) << "no aggression recorded: the spawner decides";

    // The oldest layout has required parts of its own. Money and the characters of the loaded
    // location, here l3_swamp, still stop the read when they are missing.
    EXPECT_EQ(ErrorOf(Without("/section/params/upgrade/@money", legacy)).Why(), Failure::MissingAttribute);
    EXPECT_EQ(ErrorOf(Without("/section/characters/l3_swamp", legacy)).Why(), Failure::MissingElement);
}

} // namespace
