/*
 * Checks the text forms of floats and vectors in the save document and the wrapping of angles.
 * Floats go out as short text that must read back to identical bits, and vectors are built from
 * three such numbers. Reading is more lenient than writing about blanks, signs and precision, yet
 * refuses malformed pieces. Many comparisons look at the sign bit or the raw bits, because ==
 * treats -0 and 0 as equal.
 */
#include "core/TypeConverter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using Duskvane::TypeConverter;

namespace {

struct FloatText {
    float value;
    const char* text;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const FloatText& c, std::ostream* os) {
    *os << c.text;
}

class FloatFormat : public ::testing::TestWithParam<FloatText> {};

TEST_P(FloatFormat, WritesTheGeneralNumberFormatOfTheSaveDocument) {
    EXPECT_EQ(TypeConverter::FloatToString(GetParam().value), GetParam().text);
}

// Exponents have a sign and at least two digits. Size alone does not decide the form: 16777216
// stays plain while the smaller 1e7 becomes "1E+07". On the small side the switch lies between
// 0.0001 and 1E-05.
INSTANTIATE_TEST_SUITE_P(TypeConverter, FloatFormat,
                         ::testing::Values(FloatText{12.5f, "12.5"}, FloatText{0.25f, "0.25"},
                                           FloatText{-3.0f, "-3"}, FloatText{0.1f, "0.1"},
                                           FloatText{123.456f, "123.456"}, FloatText{100.0f, "100"},
                                           FloatText{-60.0f, "-60"}, FloatText{0.0001f, "0.0001"},
                                           FloatText{1e-5f, "1E-05"}, FloatText{-2.5e-7f, "-2.5E-07"},
                                           FloatText{1234567.0f, "1234567"},
                                           FloatText{16777216.0f, "16777216"}, FloatText{1e7f, "1E+07"},
                                           FloatText{std::numeric_limits<float>::max(), "3.4028235E+38"},
                                           FloatText{std::numeric_limits<float>::denorm_min(), "1E-45"},
                                           FloatText{0.0f, "0"}, FloatText{-0.0f, "-0"}));

TEST(TypeConverter, EveryFloatItWritesReadsBackToTheSameBits) {
    // A deterministic spread over all exponents and signs, plus the awkward ones.
    uint32_t bits = 0x9E3779B9u;
    for (int i = 0; i < 50000; ++i) {
        // The state advances before the check below, so a skipped infinity or NaN does not stall
        // the sequence. Unsigned overflow wraps by definition, which makes every run visit the
        // same values.
        bits = bits * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(bits);
        if (!std::isfinite(value)) continue;
        const std::string text = TypeConverter::FloatToString(value);
        const float back = TypeConverter::StringToFloat(text);
        // Comparing bits catches a lost minus sign on zero.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), bits) << text;
    }
}

TEST(TypeConverter, VectorsWithNegativeZeroAndExponentsReadBack) {
    const dv::Vector3 v = TypeConverter::StringToVector3("1E-05;0;2");
    EXPECT_EQ(v.x, 1e-5f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 2.0f);

    const dv::Vector3 negZero(-0.0f, 1.5e-30f, -7e22f);
    const std::string text = TypeConverter::Vector3ToString(negZero);
    EXPECT_EQ(text, "-0;1.5E-30;-7E+22");
    const dv::Vector3 back = TypeConverter::StringToVector3(text);
    // The value check on the next line would also pass for +0, so the sign is tested separately.
    EXPECT_TRUE(std::signbit(back.x));
    EXPECT_EQ(back.x, 0.0f);
    EXPECT_EQ(back.y, 1.5e-30f);
    EXPECT_EQ(back.z, -7e22f);

    // Readers take any precision and either exponent letter.
    const dv::Vector3 loose = TypeConverter::StringToVector3("1.000000e-5;-0.0;2.50000000001");
    EXPECT_EQ(loose.x, 1e-5f);
    EXPECT_TRUE(std::signbit(loose.y));
    EXPECT_EQ(loose.z, 2.5f);
}

TEST(TypeConverter, VectorTextIsThreeComponentsJoinedBySemicolons) {
    EXPECT_EQ(TypeConverter::Vector3ToString({12.5f, 0.25f, -3.0f}), "12.5;0.25;-3");
}

TEST(TypeConverter, StringToVector3IgnoresPiecesAfterTheThird) {
    const dv::Vector3 v = TypeConverter::StringToVector3("1;2;3;4");
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);
    // A fourth piece is not even parsed: text that would be an error among the first three is
    // ignored here.
    EXPECT_EQ(TypeConverter::StringToVector3("1;2;3;junk").z, 3.0f);
}

TEST(TypeConverter, StringToVector3AcceptsBlanksAndALeadingPlus) {
    const dv::Vector3 v = TypeConverter::StringToVector3(" 1 ;+2;\t3\n");
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);
}

class BadVectorText : public ::testing::TestWithParam<const char*> {};

TEST_P(BadVectorText, FailsWithAFormatError) {
    EXPECT_THROW(TypeConverter::StringToVector3(GetParam()), TypeConverter::FormatError);
    EXPECT_FALSE(TypeConverter::TryStringToVector3(GetParam()).has_value());
}

// These cover too few pieces, empty pieces, trailing letters, a decimal comma, a double sign and
// hex notation. "1;2;" does have a third piece, but it is empty.
INSTANTIATE_TEST_SUITE_P(TypeConverter, BadVectorText,
                         ::testing::Values("", "1;2", "1;2;", ";;", "1;x;3", "1;2;3x", "1,5;2;3", "1;2;+-3",
                                           "1;;3", "0x1p3;0;0"));

struct AngleCase {
    float angle;
    float expected;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.angle << " degrees";
}

class BorderAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(BorderAngle, GivesTheSameDirectionFromZeroToBelow360) {
    const float result = TypeConverter::GetBorderAngle(GetParam().angle);
    EXPECT_EQ(result, GetParam().expected) << "angle " << GetParam().angle;
    EXPECT_GE(result, 0.0f);
    EXPECT_LT(result, 360.0f);
    // A result of -0 would pass the three checks above, so the sign bit is tested too.
    EXPECT_FALSE(std::signbit(result));
}

// Whole turns are taken out: -1080.25 plus four turns is 359.75. The case -1e-6 guards the upper
// limit: adding 360 rounds to exactly 360 in a float, which is out of range, so 0 is expected.
INSTANTIATE_TEST_SUITE_P(TypeConverter, BorderAngle,
                         ::testing::Values(AngleCase{370, 10}, AngleCase{360, 0}, AngleCase{-10, 350},
                                           AngleCase{0, 0}, AngleCase{-0.0f, 0}, AngleCase{720.5f, 0.5f},
                                           AngleCase{-720, 0}, AngleCase{359.5f, 359.5f},
                                           AngleCase{-359.5f, 0.5f}, AngleCase{-1e-6f, 0},
                                           AngleCase{1e-6f, 1e-6f}, AngleCase{10.1f, 10.1f},
                                           AngleCase{-1080.25f, 359.75f}));

} // namespace
