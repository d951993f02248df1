// Numbered holes in the display's texts: filled in any order and repeated, and anything that is not
// a complete hole with an argument shown as written.
#include "ui/UiTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(UiTextsFormat, FillsNumberedHolesAndLeavesEverythingElseAsWritten) {
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"Go to {0}?", "Go to swamp?"},
        {"{1} then {0}, {1} again", "b then swamp, b again"},
        {"{2} has no argument", "{2} has no argument"},
        {"{x} {} {0", "{x} {} {0"},
        {"<color=#FFB700>{0}</color>", "<color=#FFB700>swamp</color>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Duskvane::UiTexts::Format(c.pattern, {"swamp", "b"}), c.expected) << c.pattern;
}

} // namespace
