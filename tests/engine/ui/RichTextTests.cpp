// Rich-text markup: nested styles come out as runs; anything malformed is shown as typed.
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dv::RichText;
using dv::TextRun;

// Runs written compactly: "[text|b|i|#RRGGBBAA|sN]" with only the flags that apply.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        // Colour and size are printed only when the run carries its own, so a style that leaks
        // into a neighbouring run changes the string. The size is cut to a whole number.
        out += "[" + r.text + (r.bold ? "|b" : "") + (r.italic ? "|i" : "") +
               (r.color ? "|" + r.color->ToHtmlRGBA() : "") +
               (r.size ? "|s" + std::to_string(int(*r.size)) : "") + "]";
    }
    return out;
}

TEST(RichText, TagsNestAndMalformedMarkupIsShownAsTyped) {
    struct Case {
        const char* markup;
        const char* runs;
    };
    // An inner run carries the styles of all the tags around it, and an inner size replaces the
    // outer one only until it closes: 20, 40, then 20 again. Six-digit colours come out opaque,
    // with FF added. Rejected markup joins the text beside it in one run instead of splitting it.
    const Case cases[] = {
        {"plain", "[plain]"},
        {"<b>bold</b> rest", "[bold|b][ rest]"},
        {"<i>it</i>", "[it|i]"},
        {"<color=#FFB700>key</color> word", "[key|#FFB700FF][ word]"},
        {"<color=#FF000080>half</color>", "[half|#FF000080]"},
        {"<color=red>named</color>", "[named|#FF0000FF]"},
        {"<size=30>big</size>", "[big|s30]"},
        {"<b>a<i>b<color=#00FF00>c</color></i></b>d", "[a|b][b|b|i][c|b|i|#00FF00FF][d]"},
        {"<size=20>x<size=40>y</size>z</size>", "[x|s20][y|s40][z|s20]"},
        // Malformed: shown as the literal text.
        {"<b>never closed", "[<b>never closed]"},
        {"stray</b> close", "[stray</b> close]"},
        {"<u>unknown</u>", "[<u>unknown</u>]"},
        {"<color=#12>bad</color>", "[<color=#12>bad</color>]"},
        {"<color=#GGGGGG>bad</color>", "[<color=#GGGGGG>bad</color>]"},
        {"<size=abc>bad</size>", "[<size=abc>bad</size>]"},
        {"<size=-4>bad</size>", "[<size=-4>bad</size>]"},
        {"a < b and <b>c</b>", "[a < b and ][c|b]"},
        {"1 <2> 3", "[1 <2> 3]"},
        {"<b>x<i>y</b>z</i>", "[x<i>y|b][z</i>]"}, // crossed tags: the inner one stays text
        {"<b=1>x</b>", "[<b=1>x</b>]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Describe(RichText::Parse(c.markup)), c.runs);
    }
}

// Bytes of multi-byte UTF-8 characters are all 0x80 or above, so none can be mistaken for an angle
// bracket, and cutting out tags leaves the letters whole.
TEST(RichText, StrippedTextKeepsUtf8AndMalformedTags) {
    EXPECT_EQ(RichText::StripTags("<b>Привет</b>, <i>Grüße</i>!"), "Привет, Grüße!");
    EXPECT_EQ(RichText::StripTags("<color=#FFB700>Größe</color> <oops>"), "Größe <oops>");
}

} // namespace
