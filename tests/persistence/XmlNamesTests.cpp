// Which chest ids, locations and dialog schema names can become element names of a save.
#include "persistence/XmlNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Duskvane::XmlNames;

TEST(XmlNames, AcceptsTheNamesTheGameUses) {
    // The a·b literal is split in two because a hex escape takes in each hex digit after it, so
    // the b would be read as part of \xB7.
    for (const char* name : {"VillageTraderQuest1", "SawmillMechanicQuest", "l1_vilage",
                             "noncombatants_swamp_1", "_hidden", "chest-2.b", "Сундук_1", "宝箱",
                             "a\xC2\xB7"
                             "b",
                             "xmlChest"})
        EXPECT_TRUE(XmlNames::IsValidElementName(name)) << name;
}

TEST(XmlNames, RefusesOthersAndSaysWhy) {
    struct Case {
        // A std::string built with an explicit length keeps the zero byte of the nul case; a plain
        // char pointer would end there.
        std::string name;
        const char* why;
    };
    // Offsets count bytes from 0: the blank in "village chest" follows seven letters, and the
    // overlong pair \xC0\xAF begins after the four letters of "over".
    const Case cases[] = {
        {"", "cannot be empty"},
        {"1chest", "'1' at offset 0 cannot start"},
        {"-chest", "'-' at offset 0 cannot start"},
        {".chest", "'.' at offset 0 cannot start"},
        {"village chest", "a blank at offset 7 cannot appear"},
        {"cave:1", "':' at offset 4 cannot appear"},
        {"a/b", "'/' at offset 1"},
        {"a<b", "'<' at offset 1"},
        {"a&b", "'&' at offset 1"},
        {"tab\there", "U+0009 at offset 3"},
        {std::string("nul\0x", 5), "U+0000 at offset 3"},
        {"bad\xFFutf8", "not UTF-8 at offset 3"},
        {"cut\xD0", "not UTF-8 at offset 3"},
        {"over\xC0\xAFlong", "not UTF-8 at offset 4"},
        {"\xC3\x97times", "U+00D7 at offset 0 cannot start"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the one before can't satisfy the search.
        std::string why;
        EXPECT_FALSE(XmlNames::IsValidElementName(c.name, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

} // namespace
