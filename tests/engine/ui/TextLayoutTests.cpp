// Text measurement and layout over the shipped fonts: Cyrillic and German letters measure, lines
// wrap at the width, alignment places them, rich sizes change line heights, and a missing font
// falls back with one logged error.
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dv::HorizontalWrapMode;
using dv::Rect;
using dv::TextAnchor;
using dv::TextGenerationSettings;
using dv::TextGenerator;

// Lays out short texts in a given rect and checks the lines, glyphs and measured sizes that come
// back. Settings supplies the font size and rect, and a test then changes only the field it is
// about, such as alignment, overflow or spacing. Expected values are mostly relations between
// measurements, such as twice a plain line's height, so they do not depend on exact font metrics.
// The default font must load for the glyph checks to mean anything.
TextGenerationSettings Settings(Rect rect, float size = 20) {
    TextGenerationSettings s;
    s.fontSize = size;
    s.rect = rect;
    return s;
}

TEST(TextLayout, CyrillicAndGermanTextMeasuresWithRealGlyphs) {
    ASSERT_NE(dv::Font::Default()->Regular(), nullptr) << "install fonts-dejavu-core";
    const char* samples[] = {"Привет, мир", "Größe übermäßig", "Їжак і ґанок"};
    for (const char* text : samples) {
        SCOPED_TRACE(text);
        const auto layout = TextGenerator::Generate(text, Settings({0, 0, 1000, 100}));
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_GT(layout.width, 50.0f);
        for (const auto& g : layout.glyphs) {
            // A blank has no ink and so no box width to check. For the letters, glyph index 0 is
            // the font's missing-glyph entry.
            if (g.codepoint == U' ' || g.codepoint == U',') continue;
            EXPECT_NE(g.glyphIndex, 0) << "no glyph for U+" << std::hex << uint32_t(g.codepoint);
            EXPECT_GT(g.box.width, 0.0f);
        }
    }
    // Letters are measured, not counted: the same number of characters, different widths.
    EXPECT_GT(TextGenerator::PreferredWidth("ШШШШ", Settings({})),
              TextGenerator::PreferredWidth("iiii", Settings({})));
}

TEST(TextLayout, LinesWrapAtSpacesAndOverlongWordsBreakBetweenLetters) {
    const auto s = Settings({0, 0, 120, 1000});
    const auto one = TextGenerator::Generate("alpha", s);
    const auto wrapped = TextGenerator::Generate("alpha beta gamma delta", s);
    ASSERT_GT(wrapped.lines.size(), 1u);
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.width, 120.0f + 1e-3f);
        // No line starts with the blank it broke at.
        EXPECT_NE(wrapped.glyphs[size_t(line.firstGlyph)].codepoint, U' ');
    }
    EXPECT_NEAR(wrapped.height, one.lines[0].height * float(wrapped.lines.size()), 1e-3f);

    // With no blank to break at, the word can fit the 60 pixels only by being split between
    // letters.
    const auto longWord = TextGenerator::Generate("Überfallkommandowagen", Settings({0, 0, 60, 1000}));
    EXPECT_GT(longWord.lines.size(), 2u);
    for (const auto& line : longWord.lines)
        EXPECT_LE(line.width, 60.0f + 1e-3f);

    auto overflow = s;
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(TextGenerator::Generate("alpha beta gamma delta", overflow).lines.size(), 1u);
    // Ignoring the width does not ignore line feeds, and the empty line between two of them counts
    // as a line.
    EXPECT_EQ(TextGenerator::Generate("one\ntwo\n\nfour", overflow).lines.size(), 4u);
}

TEST(TextLayout, AlignmentPlacesLinesInTheRect) {
    struct Case {
        TextAnchor anchor;
        float expectLeft; ///< 0 flush left, 1 flush right, 0.5 centred (fraction of the spare width)
        float expectTop;  ///< same for the spare height, from the top
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 1},    {TextAnchor::UpperRight, 1, 0},
                          {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::LowerCenter, 0.5f, 1}};
    const Rect rect{-100, -50, 200, 100}; // a rect around its centre pivot
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        auto s = Settings(rect);
        s.alignment = c.anchor;
        const auto layout = TextGenerator::Generate("Hi", s);
        ASSERT_EQ(layout.lines.size(), 1u);
        const auto& line = layout.lines[0];
        // The spare space is shared out by the case's fractions, with y pointing up. For
        // LowerRight the line starts at -100 + (200 - width) and its top is at 50 - (100 -
        // height), which leaves its bottom on the rect's lower edge, -50.
        EXPECT_NEAR(layout.glyphs[0].origin.x, rect.xMin() + (rect.width - line.width) * c.expectLeft, 1e-3f);
        EXPECT_NEAR(line.top, rect.yMax() - (rect.height - layout.height) * c.expectTop, 1e-3f);
    }
}

TEST(TextLayout, RichSizesRaiseTheirLineAndPreferredHeightFollowsLineSpacing) {
    auto s = Settings({0, 0, 1000, 1000});
    const float plain = TextGenerator::Generate("ab", s).height;
    const float sized = TextGenerator::Generate("a<size=40>b</size>", s).height;
    // The largest size on a line sets its height, so one letter at 40 doubles a line of 20.
    EXPECT_NEAR(sized, plain * 2, 0.05f);

    const float two = TextGenerator::PreferredHeight("a\nb", s);
    s.lineSpacing = 1.5f;
    // Spacing stretches the step between lines, not the last line itself: at about 23 px a line,
    // two lines grow from 46 to 57.5, not to 69.
    EXPECT_NEAR(TextGenerator::PreferredHeight("a\nb", s), two + plain * 0.5f, 1e-3f);

    auto narrow = Settings({0, 0, 60, 0});
    // The rect's width wraps the text, but its zero height must not cut the answer down: at least
    // three lines are counted.
    EXPECT_GT(TextGenerator::PreferredHeight("alpha beta gamma", narrow), plain * 2);
    EXPECT_EQ(TextGenerator::PreferredHeight("", narrow), 0.0f);
}

TEST(TextLayout, LinesThatDoNotFitAreTruncatedUnlessOverflowIsAllowed) {
    auto s = Settings({0, 0, 1000, 50}); // room for two lines of 20 px text (about 23 px each)
    // A third line would need about 69 px, so it is dropped whole and the flag reports the loss.
    const auto truncated = TextGenerator::Generate("1\n2\n3\n4", s);
    EXPECT_EQ(truncated.lines.size(), 2u);
    EXPECT_TRUE(truncated.truncated);
    s.verticalOverflow = dv::VerticalWrapMode::Overflow;
    EXPECT_EQ(TextGenerator::Generate("1\n2\n3\n4", s).lines.size(), 4u);
}

TEST(TextLayout, RichColoursAndBoldFacesReachTheGlyphs) {
    auto s = Settings({0, 0, 1000, 100});
    s.color = dv::Color::white();
    const auto layout = TextGenerator::Generate("a<color=#FFB700><b>b</b></color>", s);
    // Tags produce no glyphs of their own, so index 0 is "a" and index 1 is "b".
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[0].color, dv::Color::white());
    EXPECT_EQ(layout.glyphs[1].color.ToHtmlRGBA(), "#FFB700FF");
    EXPECT_TRUE(layout.glyphs[1].bold);
    EXPECT_NE(layout.glyphs[0].face, layout.glyphs[1].face); // the bold face file, not a faked one
    EXPECT_FALSE(layout.glyphs[1].synthetic);
}

TEST(TextLayout, KerningTightensPairsTheFontKerns) {
    const auto s = Settings({0, 0, 1000, 100}, 40);
    const float pair = TextGenerator::PreferredWidth("AV", s);
    // Letters measured one at a time have no neighbour to kern with, so any shortfall of the pair
    // comes from kerning.
    const float apart = TextGenerator::PreferredWidth("A", s) + TextGenerator::PreferredWidth("V", s);
    EXPECT_LT(pair, apart);
}

TEST(TextLayout, MissingFontIsReportedOnceAndTheDefaultStandsIn) {
    dv::Log::SetStderr(false);
    std::vector<std::string> errors;
    dv::Log::SetSink(
        [](void* user, dv::LogLevel level, std::string_view m) {
            if (level == dv::LogLevel::Error) static_cast<std::vector<std::string>*>(user)->emplace_back(m);
        },
        &errors);
    auto missing = dv::Font::Get("Fonts/NoSuchFontAnywhere");
    // The second request for the same name must return the same font object and log nothing more.
    auto again = dv::Font::Get("Fonts/NoSuchFontAnywhere");
    auto escaping = dv::Font::Get("../../etc/passwd"); // a name from a data file may be anything
    // Logging is put back before the first assertion, because a failed ASSERT leaves the test at
    // once and the sink would keep a pointer to the local errors vector.
    dv::Log::SetSink(nullptr, nullptr);
    dv::Log::SetStderr(true);
    // Three lookups, two errors: one for the missing name and one for the rejected path.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NoSuchFontAnywhere"), std::string::npos);
    EXPECT_NE(errors[1].find("not a valid asset path"), std::string::npos);
    EXPECT_EQ(escaping->Regular(), dv::Font::Default()->Regular());
    EXPECT_EQ(missing, again);
    EXPECT_EQ(missing->Regular(), dv::Font::Default()->Regular());
    auto s = Settings({0, 0, 500, 100});
    s.font = missing.get();
    EXPECT_GT(TextGenerator::PreferredWidth("still measured", s), 0.0f);
}

TEST(TextLayout, BrokenUtf8ShowsReplacementCharactersInsteadOfStopping) {
    // 0xC3 opens a two-byte character but "x" cannot continue it, and 0xFF never occurs in UTF-8.
    // Each bad byte becomes one replacement character and the "x" survives, which makes five
    // glyphs.
    const std::string broken = std::string("ok") + char(0xC3) + "x" + char(0xFF);
    const auto layout = TextGenerator::Generate(broken, Settings({0, 0, 500, 100}));
    ASSERT_EQ(layout.glyphs.size(), 5u);
    EXPECT_EQ(layout.glyphs[2].codepoint, U'\uFFFD');
    EXPECT_EQ(layout.glyphs[3].codepoint, U'x');
    EXPECT_EQ(layout.glyphs[4].codepoint, U'\uFFFD');
}

} // namespace
