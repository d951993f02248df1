/*
 * Checks the text form of item lists, where each entry is an id, a colon and a condition, and
 * entries are joined by semicolons. Two tables drive the parameterised suites: one runs
 * well-formed text in both directions, the other feeds in broken text and expects the items before
 * the fault plus an error in the log. The single tests cover one entry on its own, where a fault
 * throws instead of being logged, and number formatting, which must keep the exact float and
 * ignore the process locale.
 */
#include "items/SerializedItem.h"

#include "engine/core/Log.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>
#include <vector>

using Duskvane::SerializedItem;
using DuskvaneTest::LogCapture;
using Items = std::vector<SerializedItem>;

namespace {

// "two items joined" -> "two_items_joined", for readable parameterised test names.
auto CaseName = [](const auto& info) {
    std::string name = info.param.what;
    // GoogleTest accepts only letters, digits and underscores in these names and needs them unique
    // within a suite, so two cases may not differ in punctuation alone. The cast matters because
    // isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
};

struct TextCase {
    const char* what;
    Items items;
    const char* text;
};

// GoogleTest finds this overload through the type's namespace and prints the case's description in
// failure messages instead of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class SerializedItemText : public ::testing::TestWithParam<TextCase> {};

// Writing and reading are each compared with the same literal, so matching mistakes in the two
// directions cannot cancel out.
TEST_P(SerializedItemText, WritesTheCollectionTextAndReadsTheSameItemsBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(SerializedItem::ToStringCollection(c.items), c.text);
    EXPECT_EQ(SerializedItem::FromStringCollection(c.text), c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Collections, SerializedItemText,
    ::testing::Values(TextCase{"no items", {}, ""},
                      TextCase{"one item at full condition", {{"bangage", 1.0f}}, "bangage:1"},
                      TextCase{"two items joined by one separator",
                               {{"weapon_pipe", 0.8f}, {"bangage", 1.0f}},
                               "weapon_pipe:0.8;bangage:1"},
                      TextCase{"conditions keep every bit",
                               {{"MeleeAxe", 0.79f}, {"MeleeAxe", 0.1f + 0.2f}},
                               "MeleeAxe:0.79;MeleeAxe:0.3"},
                      TextCase{"tiny conditions use the exponent form",
                               {{"OutfitJacket", 1e-05f}, {"OutfitJacket", 0.0f}},
                               "OutfitJacket:1E-05;OutfitJacket:0"},
                      TextCase{"repeated ids stay separate entries",
                               {{"ammo_9mm", 1.0f}, {"ammo_9mm", 1.0f}, {"ammo_9mm", 1.0f}},
                               "ammo_9mm:1;ammo_9mm:1;ammo_9mm:1"}),
    CaseName);

// A single entry carries its own semicolon, while the collection text has none after its last
// entry.
TEST(SerializedItem, WritesOneEntryWithItsTrailingSeparator) {
    EXPECT_EQ((SerializedItem{"weapon_pipe", 0.5f}.ToString()), "weapon_pipe:0.5;");
}

TEST(SerializedItem, ConditionsReadBackBitForBitWhateverTheirValue) {
    // Six significant digits would turn both 0.7999999 and 0.8000001 into 0.8, and 1 - 1e-7 into
    // 1. The comparison is therefore exact, with no tolerance.
    for (float state : {0.7999999f, 0.8000001f, 0.33333334f, 0.01f, 1.0f - 1e-7f}) {
        const Items back =
            SerializedItem::FromStringCollection(SerializedItem::ToStringCollection({{"x", state}}));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].State, state);
    }
}

TEST(SerializedItem, WritesInvariantNumbersUnderACommaDecimalLocale) {
    // Only meaningful where such a locale is installed; the "C" locale proves nothing new.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::string text = SerializedItem::ToStringCollection({{"weapon_pipe", 0.25f}});
    const Items back = SerializedItem::FromStringCollection("weapon_pipe:0.25");
    // The locale belongs to the whole process, so it is put back before the checks and before
    // later tests run.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, "weapon_pipe:0.25");
    EXPECT_EQ(back, (Items{{"weapon_pipe", 0.25f}}));
}

// One final semicolon is accepted here, so the output of ToString can be read back directly. The
// collection reader treats the same ending as a fault.
TEST(SerializedItem, ReadsAnEntryThatStillEndsWithItsSeparator) {
    EXPECT_EQ(SerializedItem::FromString("bangage:1;"), (SerializedItem{"bangage", 1.0f}));
}

TEST(SerializedItem, IgnoresAnythingAfterASecondColon) {
    EXPECT_EQ(SerializedItem::FromString("bangage:0.5:extra"), (SerializedItem{"bangage", 0.5f}));
}

struct BrokenCase {
    const char* what;
    const char* text;
    Items readBeforeTheFault;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

class SerializedItemBrokenText : public ::testing::TestWithParam<BrokenCase> {};

// Reading stops at the first fault: in "bangage:1;weapon_pipe;MeleeAxe:1" the axe is well formed
// but is not returned. The capture has to exist before the call in order to see the error.
TEST_P(SerializedItemBrokenText, ReportsTheFaultAndKeepsTheItemsReadBeforeIt) {
    const BrokenCase& c = GetParam();
    LogCapture log;
    const Items items = SerializedItem::FromStringCollection(c.text);
    EXPECT_EQ(items, c.readBeforeTheFault);
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "item entry")) << "no report for " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    FailureRule, SerializedItemBrokenText,
    ::testing::Values(
        BrokenCase{"no colon first", "bangage;weapon_pipe:1", {}},
        BrokenCase{"no colon in the middle", "bangage:1;weapon_pipe;MeleeAxe:1", {{"bangage", 1.0f}}},
        BrokenCase{"condition not a number", "bangage:1;MeleeAxe:worn", {{"bangage", 1.0f}}},
        BrokenCase{"comma decimal", "bangage:0,5", {}}, BrokenCase{"empty name", ":1", {}},
        BrokenCase{"empty condition", "bangage:", {}},
        // A stray final ";" leaves an empty last piece, which does not read.
        BrokenCase{"trailing separator", "bangage:1;MeleeAxe:0.5;", {{"bangage", 1.0f}, {"MeleeAxe", 0.5f}}},
        BrokenCase{"doubled separator", "bangage:1;;MeleeAxe:0.5", {{"bangage", 1.0f}}}),
    CaseName);

// A single entry has no earlier items to hand back, so both a missing colon and an unreadable
// condition reach the caller as an exception.
TEST(SerializedItem, ThrowsForASingleEntryThatDoesNotRead) {
    EXPECT_THROW(SerializedItem::FromString("weapon_pipe"), std::invalid_argument);
    EXPECT_THROW(SerializedItem::FromString("weapon_pipe:half"), std::invalid_argument);
}

TEST(SerializedItem, NamesItsTemplateUnderTheItemsFolder) {
    EXPECT_EQ((SerializedItem{"nouse_case_kit", 1.0f}.TemplatePath()), "Items/nouse_case_kit");
}

} // namespace
