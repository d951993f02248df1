// Format strings of the interface table: placeholders, and the words that follow a number in each
// language's plural rule.
#include "text/TextFormat.h"

#include <gtest/gtest.h>

namespace {

using Duskvane::FormatText;
using Duskvane::PluralForm;

// PluralForm returns the index of the word to use, and FormatText uses that index to choose among
// the words listed in a placeholder. In these two languages 21 and 101 take form 0 and 23 takes
// form 1, but 11, 12, 14 and 111 take form 2 despite their last digit. The sign does not matter:
// -22 goes like 22.
TEST(PluralForms, RussianAndUkrainianTellOneFewAndManyByTheLastDigits) {
    const std::pair<long long, int> cases[] = {{1, 0},   {21, 0}, {101, 0}, {2, 1},   {4, 1},      {23, 1},
                                               {104, 1}, {0, 2},  {5, 2},   {11, 2},  {12, 2},     {14, 2},
                                               {111, 2}, {25, 2}, {-1, 0},  {-22, 1}, {1000000, 2}};
    for (auto [n, form] : cases) {
        EXPECT_EQ(PluralForm("Ru", n), form) << n;
        EXPECT_EQ(PluralForm("Ua", n), form) << n;
    }
}

TEST(PluralForms, EnglishAndGermanTellOneFromTheRest) {
    for (const char* alias : {"En", "De"}) {
        EXPECT_EQ(PluralForm(alias, 1), 0);
        EXPECT_EQ(PluralForm(alias, 0), 1);
        // 21 is the number that separates the rules: form 0 in Russian, but form 1 here, where 1
        // alone is singular.
        EXPECT_EQ(PluralForm(alias, 21), 1);
    }
}

TEST(FormatTexts, PlaceholdersAndPluralWordsAreFilled) {
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> args;
        // The language decides the plural rule, not the words: German words under "Ru" still
        // follow the Russian rule.
        const char* alias;
        const char* expected;
    };
    // With "Ru", 1, 3 and 11 give forms 0, 1 and 2, one for each of the three words. For
    // "Tag|Tage" the number 5 asks for form 2, but the last index is 1, so "Tage" is taken. A
    // placeholder without its argument, a plural choice on a non-number and an unclosed brace are
    // copied unchanged.
    const Case cases[] = {
        {"Ремонт: {0} {0:монета|монеты|монет}", {"1"}, "Ru", "Ремонт: 1 монета"},
        {"Ремонт: {0} {0:монета|монеты|монет}", {"3"}, "Ru", "Ремонт: 3 монеты"},
        {"Ремонт: {0} {0:монета|монеты|монет}", {"11"}, "Ru", "Ремонт: 11 монет"},
        {"{0} {0:day|days}, {1}", {"2", "ok"}, "En", "2 days, ok"},
        {"Level {0} ({1} / {2})", {"3", "40", "100"}, "En", "Level 3 (40 / 100)"},
        // A word with fewer forms than the rule uses its last one.
        {"{0:Tag|Tage}", {"5"}, "Ru", "Tage"},
        // Faults stay visible where they are.
        {"{1} and {0}", {"a"}, "En", "{1} and a"},
        {"{0:one|other}", {"many"}, "En", "{0:one|other}"},
        {"unclosed {0", {"a"}, "En", "unclosed {0"},
        {"<color=#FFB700>{0}</color>", {"x"}, "De", "<color=#FFB700>x</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.format, c.args, c.alias), c.expected) << c.format;
}

} // namespace
