/*
 * Checks colours as HTML text, as bytes and as float channels, and the conversions between them.
 * Parsing is strict: a '#' followed by exactly six or eight hex digits, or no value at all.
 * Writing gives eight uppercase digits, with each channel clamped to 0..1 and rounded to a byte.
 * The round trip ties the two directions together.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace dv;

TEST(Color, ParsesSixAndEightDigitHtmlColoursInEitherCase) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Six digits leave alpha at 255, while eight set it from the last pair.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}},
        {"#ff8000", {255, 128, 0, 255}},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"#aBcDeF", {0xAB, 0xCD, 0xEF, 255}},
        {"#00000000", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::optional<Color> parsed = Color::FromHtml(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->ToColor32(), c.expected) << c.text;
        EXPECT_EQ(*parsed, c.expected.ToColor()) << c.text;
    }
}

TEST(Color, RejectsMalformedHtmlColours) {
    const char* bad[] = {"",          "#",           "FF8000",   "#FF800",   "#FF80001",
                         "#GG0000",   "#FF8000FF00", " #FF8000", "#FF8000 ", "#FF 000",
                         "0xFF8000",  "#FF8000\n",   "##FF8000", "#-F8000",  "red",
                         "#FF8000FG", "0FF8000",     "0FF800080"};
    for (const char* text : bad)
        EXPECT_FALSE(Color::FromHtml(text).has_value()) << '"' << text << '"';
    // The explicit length 7 keeps the text after the NUL in view. The literal is split because
    // "\0" followed by more zeros would be read as one longer octal escape.
    EXPECT_FALSE(Color::FromHtml(std::string_view("#FF\0"
                                                  "000",
                                                  7))
                     .has_value())
        << "embedded NUL";
}

TEST(Color, WritesUppercaseRgbaHexWithClampingAndRounding) {
    EXPECT_EQ(Color::white().ToHtmlRGBA(), "#FFFFFFFF");
    EXPECT_EQ(Color::clear().ToHtmlRGBA(), "#00000000");
    EXPECT_EQ(Color(1, 0.5f, 0).ToHtmlRGBA(), "#FF8000FF");
    // 2 and -1 clamp to FF and 00, 0.2 × 255 is 51 or 33 in hex, and 0.999 × 255 = 254.7 rounds up
    // to FF.
    EXPECT_EQ(Color(2, -1, 0.2f, 0.999f).ToHtmlRGBA(), "#FF0033FF");
    // NaN has no place in a clamp, so it is pinned to 00.
    EXPECT_EQ(Color(std::nanf(""), 0, 0, 1).ToHtmlRGBA(), "#000000FF");
}

TEST(Color, EveryByteSurvivesTheHtmlRoundTrip) {
    for (int v = 0; v < 256; ++v) {
        // The channels mostly differ, so swapped ones would show: v = 1 gives 1, 254, 0, 1.
        Color32 c(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2),
                  static_cast<uint8_t>(v));
        std::optional<Color> parsed = Color::FromHtml(c.ToColor().ToHtmlRGBA());
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToColor32(), c) << v;
    }
}

TEST(Color, ArithmeticAndLerpWorkOnAllFourChannels) {
    Color a(0.2f, 0.4f, 0.6f, 0.8f);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The factor is clamped, so 4 stops at white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f).a, 0.5f);
    EXPECT_EQ(a * Color::white(), a);
    EXPECT_EQ(a * 0.0f, Color(0, 0, 0, 0));
    EXPECT_EQ(a + a - a, a);
    // Alpha defaults to 1 when three channels are given.
    EXPECT_EQ(Color(1, 1, 1).a, 1.0f);
    EXPECT_EQ(a.WithAlpha(0.1f), Color(0.2f, 0.4f, 0.6f, 0.1f));
}
