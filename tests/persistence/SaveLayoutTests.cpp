// The exact text the writer makes: the order of the sections in both kinds of save, the attributes
// each kind of record carries or leaves out, the encodings, and the copy of other locations'
// sections from the document loaded last.
#include "persistence/SaveError.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"
#include "tests/persistence/SampleSaves.h"

#include "core/TypeConverter.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Duskvane;
using DuskvaneTest::Date;

// The order matters: EmptyDocument adds its sections in this order, and `emptySections` below
// spells out the same order as text.
constexpr const char* locationNames[] = {"l1_vilage", "l2_forest", "l3_swamp", "l4_sawmill", "l5_cave"};

// The smallest document the readers accept: every section, every location, nothing in them.
SaveDocument EmptyDocument(const std::string& loc = "l1_vilage") {
    // Fields not set here keep their defaults, which the writer shows as zeros and empty strings.
    // The optional fields are filled on purpose, because an empty one is left out of the text.
    SaveDocument d;
    d.world.date = Date(2031, 3, 2, 13, 5, 9);
    d.world.loc = loc;
    d.params.lastSleep = Date(2031, 3, 2, 6, 0, 0);
    d.params.runDurationLeft = 8.0f;
    d.inventory.activeSlot = 1;
    // Makes the optional section present but empty, which is written as <nonCombatants/>. Tests
    // can then also dereference it without a check.
    d.nonCombatants.emplace();
    for (const char* name : locationNames) {
        d.characters.emplace_back(name);
        d.itemsOnScene.emplace_back(name);
        d.planted.emplace_back(name);
    }
    return d;
}

std::string Xml(const SaveDocument& d) {
    return SaveWriter::ToXml(d);
}

// The text of the first element `<name ...>...</name>` or `<name .../>` in `xml`.
std::string ElementText(const std::string& xml, const std::string& name) {
    // A plain text search for tests: it returns the first element of that name. It counts on there
    // being no '>' inside attribute values and no element of the same name nested within.
    size_t start = xml.find("<" + name);
    // "<name" also matches longer names, as "<npc" does in "<npc0". Only a blank, '/' or '>' after
    // the name shows that it ends there; otherwise the search goes on one character later.
    while (start != std::string::npos &&
           std::string_view(" />").find(xml[start + 1 + name.size()]) == std::string_view::npos)
        start = xml.find("<" + name, start + 1);
    if (start == std::string::npos) return {};
    const size_t selfClose = xml.find("/>", start);
    const size_t openEnd = xml.find('>', start);
    // The element closes itself when the first "/>" ends in the first '>'. In "<l5_cave/>" they
    // stand at 8 and 9, so the result is the 10 characters from 0 to 9. If a plain '>' comes
    // first, the "/>" belongs to a child.
    if (selfClose != std::string::npos && selfClose + 1 == openEnd)
        return xml.substr(start, selfClose + 2 - start);
    const std::string close = "</" + name + ">";
    const size_t end = xml.find(close, start);
    return xml.substr(start, end + close.size() - start);
}

// Each section without records is a self-closed element and not left out, so the list of locations
// stays complete in the save.
const std::string emptySections = "<l1_vilage/><l2_forest/><l3_swamp/><l4_sawmill/><l5_cave/>";

// `name` holding one empty element per location.
std::string WithEmptyLocations(const std::string& name) {
    return "<" + name + ">" + emptySections + "</" + name + ">";
}

TEST(SaveLayout, ASaveByNameIsOneLineOfMarkupInTheDocumentOrder) {
    // The whole string is compared, so a moved section, an extra attribute or a single line break
    // or blank between elements fails the test.
    const std::string expected =
        std::string("<section><version value=\"0.1.03\"/>") +
        "<world><main date=\"03/02/2031 13:05:09\" loc=\"l1_vilage\"/><nonCombatantsDialogs/></world>"
        "<params><main health=\"0\" level=\"0\" scoresToLevel=\"0\" agility=\"0\" "
        "lastSleep=\"03/02/2031 06:00:00\" runDurationLeft=\"8\"/><upgrade scores=\"0\" interval=\"0\" "
        "luck=\"0\" stamina=\"0\" accuracy=\"0\" money=\"0\"/><placement pos=\"0;0;0\" pRot=\"0;0;0\"/>"
        "<levelAds/></params><slots><outfit id=\"\" st=\"\"/><slot1 id=\"\" st=\"\"/><slot2 id=\"\" st=\"\"/>"
        "<activeSlot currentSlot=\"1\"/></slots><bag/><belt/>" +
        WithEmptyLocations("characters") + "<nonCombatants/>" + WithEmptyLocations("items_on_scene") +
        "<behaviour currentPhase=\"0\" notepadLastPhase=\"0\"/>" + WithEmptyLocations("planted") +
        "<chests/><savedCaches/></section>";
    EXPECT_EQ(Xml(EmptyDocument()), expected);
}

TEST(SaveLayout, AValueTheRecordDoesNotHoldIsNotWrittenAndStaysAbsentWhenReadBack) {
    SaveDocument d = EmptyDocument();
    // The two optionals vanish in different ways: runDurationLeft is one attribute of <main>,
    // while the whole <activeSlot> element goes when no slot is set.
    d.params.runDurationLeft.reset();
    d.inventory.activeSlot.reset();
    const std::string xml = Xml(d);
    EXPECT_EQ(xml.find("runDurationLeft"), std::string::npos) << "not \"0\", which reads as an empty meter";
    EXPECT_EQ(xml.find("activeSlot"), std::string::npos);
    // The reader has to accept the gap and leave the optional empty. If it filled in a default,
    // the next save would write a value that nobody had set.
    const SaveDocument read = SaveReader::FromXml(xml);
    EXPECT_FALSE(read.params.runDurationLeft.has_value());
    EXPECT_FALSE(read.inventory.activeSlot.has_value());
}

TEST(SaveLayout, ALocationSaveNamesTheArrivalPointAfterTheVersionAndWritesTheTravelOrder) {
    SaveDocument d = EmptyDocument("l2_forest");
    // Setting jumpPoint is all that turns the document into a location save; it adds <jumping> and
    // changes the order of the sections.
    d.jumpPoint = 3;
    const std::string xml = Xml(d);
    EXPECT_EQ(xml.rfind("<section><version value=\"0.1.03\"/><jumping point=\"3\"/><world><main date=", 0),
              0u)
        << xml;
    // Compared with a save by name, <items_on_scene> and <behaviour> now come before <characters>
    // and <nonCombatants>. "<behaviour" has no closing bracket here because attributes follow it.
    const std::vector<std::string> order = {
        "<params>",     "<slots>",          "<bag/>",    "<belt/>",   "<items_on_scene>", "<behaviour",
        "<characters>", "<nonCombatants/>", "<planted>", "<chests/>", "<savedCaches/>"};
    size_t at = 0;
    for (const std::string& element : order) {
        // Each search starts where the previous element was found, so an element standing too
        // early is not found and is reported like a missing one.
        const size_t found = xml.find(element, at);
        ASSERT_NE(found, std::string::npos) << element << " missing or out of order in " << xml;
        at = found;
    }
    EXPECT_EQ(Xml(EmptyDocument()).find("<jumping"), std::string::npos)
        << "a save by name has no arrival point";
}

TEST(SaveLayout, EachKindOfCharacterCarriesExactlyItsAttributes) {
    struct Case {
        const char* name;
        CharacterRecord record;
        std::string expected;
    };
    // Beast() has a spawn zone and the copy keeps it. The expected text must still leave spawnZone
    // out, since a record with a time of death is written without it.
    CharacterRecord deadBeast = DuskvaneTest::Beast();
    deadBeast.health = 0;
    deadBeast.timeDead = Date(2031, 3, 2, 13, 5, 9);
    // Together the cases show what decides each attribute: gPos and gRot need a guard point, st,
    // money and dPh go only with type "p", spawnZone only with a living character that has one,
    // and timeDead only with a dead one. The exact strings fix the order of the attributes too.
    const Case cases[] = {
        {"a person at a guard point", DuskvaneTest::GuardWithPost(),
         "<npc0 id=\"npc_people_comendant\" pos=\"12.5;0.25;-3\" rot=\"0;270;0\" health=\"80\" "
         "corpseItems=\"MeleeAxe:0.5;bangage:1\" type=\"p\" agg=\"False\" spawnZone=\"4\" "
         "st=\"GuardingState\" "
         "gPos=\"12;0;-2.5\" gRot=\"0;90;0\" money=\"35\" dPh=\"12\"/>"},
        {"a person without a guard point", DuskvaneTest::PersonWithoutPost(),
         "<npc0 id=\"npc_people_trader\" pos=\"1E-05;123456.7;0.1\" rot=\"10.5;0;359.5\" health=\"100\" "
         "corpseItems=\"\" "
         "type=\"p\" agg=\"True\" st=\"PeopleIdleState\" money=\"0\" dPh=\"3\"/>"},
        {"a beast", DuskvaneTest::Beast(),
         "<npc0 id=\"WolfInForest\" pos=\"-40;2;7.75\" rot=\"0;45;0\" health=\"60\" corpseItems=\"\" "
         "type=\"m\" "
         "agg=\"True\" spawnZone=\"2\"/>"},
        {"a dead person", DuskvaneTest::DeadPerson(),
         "<npc0 id=\"npc_people_enemy_cave_1\" pos=\"12.5;0.25;-3\" rot=\"0;270;0\" health=\"0\" "
         "corpseItems=\"AmmoPistol:1\" type=\"p\" agg=\"False\" st=\"GuardingState\" gPos=\"12;0;-2.5\" "
         "gRot=\"0;90;0\" "
         "money=\"35\" dPh=\"12\" timeDead=\"03/02/2031 13:05:09\"/>"},
        {"a dead beast still bound to its spawn zone", deadBeast,
         "<npc0 id=\"WolfInForest\" pos=\"-40;2;7.75\" rot=\"0;45;0\" health=\"0\" corpseItems=\"\" "
         "type=\"m\" "
         "agg=\"True\" timeDead=\"03/02/2031 13:05:09\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDocument d = EmptyDocument();
        // Replaces all records of the first location, so the only npc0 in the document is the one
        // under test.
        d.characters[0].records = {c.record};
        EXPECT_EQ(ElementText(Xml(d), "npc0"), c.expected);
    }
}

TEST(SaveLayout, ContainersWriteTheirEmptyFormsAndTheirEntriesInOrder) {
    SaveDocument d = EmptyDocument();
    const std::string empty = Xml(d);
    EXPECT_NE(empty.find("<bag/><belt/>"), std::string::npos) << "an empty bag and a belt without attributes";
    EXPECT_NE(empty.find("<outfit id=\"\" st=\"\"/><slot1 id=\"\" st=\"\"/><slot2 id=\"\" st=\"\"/>"),
              std::string::npos);

    d.inventory.slot2 = {"MeleeAxe", 0.79f};
    // Two stacks of the same item must stay two entries with counts 10 and 3; merging them into 13
    // would change the player's bag.
    d.inventory.bag = {{"bangage", 0.8f, 10}, {"bangage", 0.8f, 3}};
    // The belt is written differently from the bag: numbered attributes on a single element
    // instead of numbered child elements.
    d.inventory.belt = {"AmmoPistol", "bangage"};
    const std::string xml = Xml(d);
    EXPECT_NE(xml.find("<slot2 id=\"MeleeAxe\" st=\"0.79\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<bag><item0 id=\"bangage\" st=\"0.8\" c=\"10\"/><item1 id=\"bangage\" st=\"0.8\" "
                       "c=\"3\"/></bag>"),
              std::string::npos);
    EXPECT_NE(xml.find("<belt item0=\"AmmoPistol\" item1=\"bangage\"/>"), std::string::npos);
}

TEST(SaveLayout, ChestsWriteAnEmptyDateWhenNeverRefilledAndAnEmptyContentWhenEmpty) {
    SaveDocument d = EmptyDocument();
    // The id is the element's name, and the content is a list of id:value pairs joined by ';'. A
    // chest without a date still carries the attribute, empty, so both attributes are present in
    // all three forms.
    d.chests = {{"NeverRefilled", std::nullopt, {{"MeleeKnife", 0.5f}}},
                {"Emptied", Date(2031, 3, 2, 13, 5, 9), {}},
                {"Full", Date(2031, 12, 31, 23, 59, 59), {{"a", 1.0f}, {"b", 0.25f}}}};
    EXPECT_EQ(ElementText(Xml(d), "chests"),
              "<chests><NeverRefilled date=\"\" content=\"MeleeKnife:0.5\"/>"
              "<Emptied date=\"03/02/2031 13:05:09\" content=\"\"/>"
              "<Full date=\"12/31/2031 23:59:59\" content=\"a:1;b:0.25\"/></chests>");
}

TEST(SaveLayout, RotationsAreWrittenWithinZeroTo360) {
    SaveDocument d = EmptyDocument();
    // One value from below the range, one from above it and one of whole turns: -90 becomes 270,
    // 370 becomes 10, and 720 becomes 0 and not 360.
    const dv::Vector3 turned{-90.0f, 370.0f, 720.0f};
    // The same vector goes into all five rotations set here: the player's, a character's own and
    // its guard point's, a ground item's and a peaceful character's.
    d.params.pRot = turned;
    CharacterRecord guard = DuskvaneTest::GuardWithPost();
    guard.rot = turned;
    guard.gRot = turned;
    d.characters[0].records = {guard};
    d.itemsOnScene[0].records = {{"bangage", {}, turned, 1.0f}};
    d.nonCombatants->push_back({"l1_vilage", {{"noncombatants_swamp_1", {}, turned, false, 0, {}}}});
    const std::string xml = Xml(d);
    EXPECT_NE(xml.find("pRot=\"270;10;0\""), std::string::npos);
    // "health=" follows rot only in a character's record, so this cannot match the rotation of the
    // ground item or the peaceful character.
    EXPECT_NE(xml.find("rot=\"270;10;0\" health="), std::string::npos);
    EXPECT_NE(xml.find("gRot=\"270;10;0\""), std::string::npos);
    EXPECT_NE(xml.find("<item0 id=\"bangage\" pos=\"0;0;0\" rot=\"270;10;0\""), std::string::npos);
    EXPECT_NE(xml.find("<npc name=\"noncombatants_swamp_1\" pos=\"0;0;0\" rot=\"270;10;0\""),
              std::string::npos);
    EXPECT_NE(xml.find("pos=\"0;0;0\" pRot="), std::string::npos) << "positions are written as they are";
}

// Every float the writer puts into a save must read as TypeConverter writes it, in every range.
TEST(SaveLayout, NumbersAndItemListsAreWrittenInTheGamesOwnTextForms) {
    // The hand-picked values sit on the edges: 1e-4 and 1e7 each with their nearest smaller
    // neighbour, both zeros, the largest float, the smallest normal one, a denormal, the
    // infinities and NaN.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1e-4f,
                                 std::nextafter(1e-4f, 0.0f),
                                 -1e-4f,
                                 1e7f,
                                 std::nextafter(1e7f, 0.0f),
                                 -9999999.0f,
                                 1e-5f,
                                 123456.7f,
                                 0.1f,
                                 0.3f,
                                 1.0f / 3.0f,
                                 3.4028235e38f,
                                 1.17549435e-38f,
                                 1e-45f,
                                 0.79f,
                                 0.8f,
                                 100.0f,
                                 16777216.0f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // A fixed start value makes every run test the same numbers, so a failing index can be found
    // again. Unsigned arithmetic wraps by definition, so the multiplication cannot overflow badly.
    uint32_t bits = 12345;
    for (int i = 0; i < 6000; ++i) {
        bits = bits * 1664525u + 1013904223u; // a fixed walk: any sign and mantissa...
        values.push_back(std::bit_cast<float>(bits));
        // ...and the same mantissa with an exponent from 1E-04 to 1E+07, where most numbers of a save are.
        const uint32_t exponent = 113 + (bits >> 9) % 37;
        // The mask keeps the sign and the 23 mantissa bits and clears the exponent, which is then
        // set to 113 up to 149. With the bias of 127 that means factors from 2^-14 to 2^22.
        values.push_back(std::bit_cast<float>((bits & 0x807FFFFFu) | (exponent << 23)));
    }
    SaveDocument d = EmptyDocument();
    CharacterRecord carrier = DuskvaneTest::Beast();
    for (float v : values) {
        // Each value is written as a coordinate and as a state, and the next line puts it into one
        // long corpse list, so all three ways of writing a float see the same numbers.
        d.itemsOnScene[0].records.push_back({"x", {v, 0.0f, 0.0f}, {}, v});
        carrier.corpseItems.push_back({"i", v});
    }
    d.characters[0].records = {carrier};
    const SaveDocument back = SaveReader::FromXml(Xml(d));
    // Parsed with pugixml directly, because the check needs the attribute text as written; the
    // game's reader would already have turned it into floats.
    pugi::xml_document xml;
    const std::string text = Xml(d);
    ASSERT_TRUE(xml.load_string(text.c_str()));
    size_t i = 0;
    // Items are written in the order of the records, so counting along with the children pairs
    // each one with its value.
    for (pugi::xml_node item : xml.select_node("/section/items_on_scene/l1_vilage").node().children()) {
        const std::string expected = TypeConverter::FloatToString(values[i]);
        ASSERT_EQ(std::string(item.attribute("st").value()), expected) << "value " << i;
        ASSERT_EQ(std::string(item.attribute("pos").value()), expected + ";0;0") << "value " << i;
        ++i;
    }
    // Without this check a missing section would pass: the loop would run over no children and
    // compare nothing. The full count is 23 picked values and 2 for each of 6000 steps, 12023 in
    // all.
    EXPECT_EQ(i, values.size());
    EXPECT_EQ(
        std::string(
            xml.select_node("/section/characters/l1_vilage/npc0").node().attribute("corpseItems").value()),
        SerializedItem::ToStringCollection(carrier.corpseItems));
    // Infinities and NaN are among the values, so this also demands that the reader drops no
    // record because of an odd number.
    EXPECT_EQ(back.itemsOnScene[0].records.size(), values.size());
}

TEST(SaveLayout, TheSecondOfMarchAtFivePastOneIsWrittenMonthFirst) {
    SaveDocument d = EmptyDocument();
    // Day and month are both at most 12, so swapping them would give another valid date that
    // nothing else would notice. The hour 13 shows the 24-hour clock.
    d.world.date = Date(2031, 3, 2, 13, 5, 9);
    EXPECT_NE(Xml(d).find("<main date=\"03/02/2031 13:05:09\""), std::string::npos);
}

TEST(SaveLayout, NamesThatCannotBeElementsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and convert
        // to it.
        void (*spoil)(SaveDocument&);
        const char* inMessage;
    };
    // Chest ids, locations and dialog schemas are all used as element names, so a bad one would
    // break the document or change its structure. The colon is refused as well, although XML
    // itself allows it in names.
    const Case cases[] = {
        {"a chest id with a blank",
         [](SaveDocument& d) {
             d.chests.push_back({"village chest", {}, {}});
         },
         "chest id \"village chest\""},
        {"a chest id starting with a digit",
         [](SaveDocument& d) {
             d.chests.push_back({"1chest", {}, {}});
         },
         "chest id \"1chest\""},
        {"a chest id with a colon",
         [](SaveDocument& d) {
             d.chests.push_back({"cave:1", {}, {}});
         },
         "chest id \"cave:1\""},
        {"an empty chest id",
         [](SaveDocument& d) {
             d.chests.push_back({"", {}, {}});
         },
         "chest id \"\""},
        {"a location with a slash", [](SaveDocument& d) { d.characters.emplace_back("l6/roof"); },
         "location \"l6/roof\""},
        {"a dialog schema with an ampersand",
         [](SaveDocument& d) {
             d.world.nonCombatantsDialogs.push_back({"a&b", 0});
         },
         "dialog schema \"a&b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so the only bad name in it is the one the message must
        // quote.
        SaveDocument d = EmptyDocument();
        c.spoil(d);
        try {
            SaveWriter::ToXml(d);
            ADD_FAILURE() << "written";
        } catch (const SaveError& e) {
            // The message has to quote the offending name together with its kind; with many chests
            // in a save, the failure alone would not show which one to look for.
            EXPECT_EQ(e.Why(), SaveError::Failure::InvalidName);
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
    }
}

// The document loaded last, as an older or hand-edited writer left it: numbers in another form, an
// attribute this version does not know, a peaceful character in the forest.
const std::string loadedText =
    "<section><version value=\"0.1.02\"/><world><main date=\"03/02/2031 13:05:09\" loc=\"l1_vilage\"/>"
    "<nonCombatantsDialogs/></world><params><main health=\"5\" level=\"1\" scoresToLevel=\"0\" agility=\"1\" "
    "lastSleep=\"03/02/2031 06:00:00\"/><upgrade scores=\"0\" interval=\"0\" accuracy=\"0\" money=\"0\"/>"
    "<placement pos=\"0;0;0\" pRot=\"0;0;0\"/></params><slots><outfit id=\"\" st=\"\"/><slot1 id=\"\" "
    "st=\"\"/>"
    "<slot2 id=\"\" st=\"\"/></slots><bag/>"
    "<characters><l2_forest><npc0 id=\"WolfInForest\" pos=\"1.50;0;-2.0\" rot=\"0;90.0;0\" health=\"60\" "
    "corpseItems=\"\" type=\"m\" agg=\"True\" mood=\"grim\"/></l2_forest><l1_vilage><npc0 id=\"old\" "
    "pos=\"0;0;0\" "
    "rot=\"0;0;0\" health=\"1\" corpseItems=\"\" type=\"m\" "
    "agg=\"False\"/></l1_vilage><l5_cave/></characters>"
    "<nonCombatants><l1_vilage/><l2_forest><npc name=\"hermit\" pos=\"1;1;1\" rot=\"0;0;0\" got=\"False\" "
    "index=\"0\" "
    "date=\"03/02/2031 06:00:00\"/></l2_forest></nonCombatants>"
    "<items_on_scene><l1_vilage/><l2_forest><item0 id=\"MeleeAxe\" pos=\"1;1;1\" rot=\"0;0;0\" "
    "st=\"0.50\"/></l2_forest>"
    "</items_on_scene><behaviour currentPhase=\"3\" "
    "notepadLastPhase=\"2\"/><planted><l1_vilage/></planted></section>";

// Builds the document of a save made in the village after `loaded` was read: the village's
// sections are new, all others come from `loaded`. The source is taken by const reference and
// stays unchanged, so a test can save from it several times.
SaveDocument SaveInVillage(const SaveDocument& loaded, std::vector<CharacterRecord> villageCharacters) {
    SaveDocument next = EmptyDocument();
    next.characters =
        ComposeLocations(LocationSection<CharacterRecord>("l1_vilage", std::move(villageCharacters)),
                         loaded.characters, SavedLocationPlace::First);
    next.itemsOnScene = ComposeLocations(LocationSection<GroundItemRecord>("l1_vilage"), loaded.itemsOnScene,
                                         SavedLocationPlace::First);
    next.planted = ComposeLocations(LocationSection<PlantRecord>("l1_vilage"), loaded.planted,
                                    SavedLocationPlace::First);
    // `loaded` must have a <nonCombatants> section, because the optional is dereferenced
    // unchecked. This section alone puts the saved location last.
    next.nonCombatants = ComposeLocations(LocationSection<NonCombatantRecord>("l1_vilage"),
                                          *loaded.nonCombatants, SavedLocationPlace::Last);
    return next;
}

TEST(SaveLayout, OtherLocationsAreCopiedUnchangedFromTheDocumentLoadedLast) {
    // The text has an older version number and lacks <belt>, <chests> and <savedCaches>; the
    // reader must accept it all the same.
    const SaveDocument loaded = SaveReader::FromXml(loadedText);
    const std::string xml = Xml(SaveInVillage(loaded, {DuskvaneTest::Beast()}));

    // The village's old record with id "old" is gone and the new beast stands in its place. The
    // forest keeps "1.50", "90.0" and the unknown attribute mood, which shows that its text is
    // copied and not written again from parsed numbers.
    EXPECT_EQ(
        ElementText(xml, "characters"),
        "<characters><l1_vilage><npc0 id=\"WolfInForest\" pos=\"-40;2;7.75\" rot=\"0;45;0\" health=\"60\" "
        "corpseItems=\"\" type=\"m\" agg=\"True\" spawnZone=\"2\"/></l1_vilage>"
        "<l2_forest><npc0 id=\"WolfInForest\" pos=\"1.50;0;-2.0\" rot=\"0;90.0;0\" health=\"60\" "
        "corpseItems=\"\" "
        "type=\"m\" agg=\"True\" mood=\"grim\"/></l2_forest><l5_cave/></characters>")
        << "the saved location first, rewritten; the others in their old order, as they were";
    // The same holds for ground items: "0.50" stays as loaded, where a rewritten number would be
    // "0.5".
    EXPECT_EQ(ElementText(xml, "items_on_scene"), "<items_on_scene><l1_vilage/><l2_forest><item0 "
                                                  "id=\"MeleeAxe\" pos=\"1;1;1\" rot=\"0;0;0\" st=\"0.50\"/>"
                                                  "</l2_forest></items_on_scene>");
    EXPECT_EQ(ElementText(xml, "nonCombatants"),
              "<nonCombatants><l2_forest><npc name=\"hermit\" pos=\"1;1;1\" rot=\"0;0;0\" got=\"False\" "
              "index=\"0\" "
              "date=\"03/02/2031 06:00:00\"/></l2_forest><l1_vilage/></nonCombatants>")
        << "peaceful characters: the copied locations first, the saved one last";
}

TEST(SaveLayout, SavingTwiceWithoutLoadingCopiesTheLoadedDocumentBothTimes) {
    const SaveDocument loaded = SaveReader::FromXml(loadedText);
    const std::string first = Xml(SaveInVillage(loaded, {DuskvaneTest::Beast()}));
    const std::string second = Xml(SaveInVillage(loaded, {DuskvaneTest::PersonWithoutPost()}));
    // The forest's first element in the loaded text is the one under <characters>, so this is the
    // wolf's section with its unusual number forms.
    const std::string forest = ElementText(loadedText, "l2_forest");
    EXPECT_NE(first.find(forest), std::string::npos);
    EXPECT_NE(second.find(forest), std::string::npos);
    // Apart from the village's characters (the first village element), the two saves are the same.
    auto withoutVillageCharacters = [](std::string xml) {
        // <characters> is the first section with locations in a save by name, so the first village
        // element is the one with the characters. The loc attribute does not match, because the
        // search needs an opening bracket.
        const std::string village = ElementText(xml, "l1_vilage");
        return xml.erase(xml.find(village), village.size());
    };
    // Shows that the two saves do differ before the village is cut out; otherwise the equality on
    // the next line would say nothing about the copying.
    EXPECT_NE(first, second);
    EXPECT_EQ(withoutVillageCharacters(first), withoutVillageCharacters(second));
}

TEST(SaveLayout, CharactersSentToACopiedLocationAreWrittenBehindItsRecordsNumberedFromZero) {
    SaveDocument loaded = SaveReader::FromXml(loadedText);
    // The pointer leads into loaded.characters and stays valid because only the records of that
    // section grow; adding a location to the vector could move the sections and leave it dangling.
    LocationSection<CharacterRecord>* forest = FindLocation(loaded.characters, "l2_forest");
    ASSERT_NE(forest, nullptr);
    // One record came with the copied text. Whatever is added behind it has no text of its own yet
    // and must be written from its fields.
    ASSERT_EQ(forest->keptRecords, 1u);
    forest->records.push_back(DuskvaneTest::PersonWithoutPost());

    const std::string xml = Xml(SaveInVillage(loaded, {}));
    // The copied element is already called npc0 and the new one is npc0 again, since numbering
    // starts over behind the copied text. Reading must therefore go through the children in order:
    // a lookup by name would find the first one twice.
    EXPECT_NE(xml.find("mood=\"grim\"/><npc0 id=\"npc_people_trader\""), std::string::npos) << xml;
    const SaveDocument back = SaveReader::FromXml(xml);
    ASSERT_EQ(FindLocation(back.characters, "l2_forest")->records.size(), 2u);
    // Full equality shows that the added character loses nothing by being written behind a copied
    // section.
    EXPECT_EQ(FindLocation(back.characters, "l2_forest")->records[1], DuskvaneTest::PersonWithoutPost());

    // Gives up the copied text, so all records are written from their fields. "1.50" becomes
    // "1.5", "-2.0" becomes "-2", "90.0" becomes "90", and mood is lost because no field holds it.
    forest->Rewrite();
    const std::string rewritten = Xml(SaveInVillage(loaded, {}));
    EXPECT_EQ(rewritten.find("mood"), std::string::npos) << "a rewritten section holds only its records";
    EXPECT_NE(rewritten.find("<l2_forest><npc0 id=\"WolfInForest\" pos=\"1.5;0;-2\" rot=\"0;90;0\""),
              std::string::npos);
}

TEST(SaveLayout, ComposingPutsTheSavedLocationFirstOrLastAndDropsItsOldSection) {
    // The same list serves all three calls below, so composing must leave its source as it was.
    std::vector<LocationSection<PlantRecord>> loaded = {{"l1_vilage"}, {"l2_forest"}, {"l3_swamp"}};
    auto names = [](const auto& sections) {
        std::vector<std::string> out;
        for (const auto& s : sections)
            out.push_back(s.location);
        return out;
    };
    // The forest moves from second to first place and appears once: its old section is dropped,
    // and the village and the swamp keep their order.
    EXPECT_EQ(
        names(ComposeLocations(LocationSection<PlantRecord>("l2_forest"), loaded, SavedLocationPlace::First)),
        (std::vector<std::string>{"l2_forest", "l1_vilage", "l3_swamp"}));
    EXPECT_EQ(
        names(ComposeLocations(LocationSection<PlantRecord>("l2_forest"), loaded, SavedLocationPlace::Last)),
        (std::vector<std::string>{"l1_vilage", "l3_swamp", "l2_forest"}));
    // A location that the loaded document does not have replaces nothing, so three sections become
    // four.
    EXPECT_EQ(names(ComposeLocations(LocationSection<PlantRecord>("l4_sawmill"), loaded,
                                     SavedLocationPlace::First)),
              (std::vector<std::string>{"l4_sawmill", "l1_vilage", "l2_forest", "l3_swamp"}));
}

} // namespace
